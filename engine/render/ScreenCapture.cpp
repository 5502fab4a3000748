/*
 * Takes a picture of the screen and hands it on as a raster, a texture or a PNG file. Both other
 * forms start from CaptureScreenshotAsRaster, which asks the GlRenderer first and falls back to a
 * blank frame. An empty raster means no picture could be given.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/core/FileReplace.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WillRenderObject.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

Raster ScreenCapture::CaptureScreenshotAsRaster() {
  const int width = Screen::width();
  const int height = Screen::height();
  // A renderer that returns an empty picture falls through to the same path as no renderer.
  if (gl::GlRenderer* renderer = gl::GlRenderer::Instance()) {
    Raster picture = renderer->RenderScreen(width, height);
    if (!picture.empty()) return picture;
  }
  if (width > gl::kMaxPictureSide || height > gl::kMaxPictureSide) return Raster();
  // Nothing is drawn, but the cameras render as they would with OpenGL: their objects get
  // their calls before rendering, so the world is in the same state either way.
  std::vector<Camera*> cameras = Camera::allCameras();
  // Cameras of equal depth keep their order in the list, so the calls come in a repeatable order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras)
    WillRenderObject::Notify(*camera);
  return Raster(width, height);
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture() {
  return Texture2D::FromRaster(CaptureScreenshotAsRaster(), false);
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path, std::string* error) {
  const Raster picture = CaptureScreenshotAsRaster();
  std::string why;
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(picture, &why);
  if (png.empty()) {
    if (error != nullptr) *error = why.empty() ? "the screen picture is empty" : why;
    return false;
  }
  // A view of png's bytes, not a copy: png must outlive the write.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  return FileReplace::Write(path, bytes, error);
}

bool ScreenCapture::available() {
  return gl::GlRenderer::Instance() != nullptr;
}

}  // namespace engine
