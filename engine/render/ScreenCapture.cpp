#include "engine/render/ScreenCapture.h"

#include <fstream>

#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

Raster ScreenCapture::CaptureScreenshotAsRaster() {
  const int width = Screen::width();
  const int height = Screen::height();
  if (gl::GlRenderer* renderer = gl::GlRenderer::Instance()) {
    Raster picture = renderer->RenderScreen(width, height);
    if (!picture.empty()) return picture;
  }
  if (width > gl::kMaxPictureSide || height > gl::kMaxPictureSide) return Raster();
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
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) {
    if (error != nullptr) *error = "cannot write '" + path.string() + "'";
    return false;
  }
  return true;
}

bool ScreenCapture::available() {
  return gl::GlRenderer::Instance() != nullptr;
}

}  // namespace engine
