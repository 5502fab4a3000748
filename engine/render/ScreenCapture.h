#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Raster.h"

namespace engine {

class Texture2D;

// Pictures of the screen as it is drawn now (the Screen's size: every enabled camera by
// depth, then the overlay canvases). Without OpenGL the picture is a blank frame of the
// screen's size and the reason is logged once; the cameras still give their objects the
// call before rendering (IWillRenderObject), as a drawn picture does.
class ScreenCapture {
 public:
  ScreenCapture() = delete;

  static Raster CaptureScreenshotAsRaster();
  // A new texture holding the picture.
  static Texture2D* CaptureScreenshotAsTexture();
  // Writes the picture as a PNG file; false (with the reason in `error`) when it cannot.
  static bool CaptureScreenshot(const std::filesystem::path& path, std::string* error = nullptr);
  // Whether pictures are drawn (an OpenGL context exists or can be made).
  static bool available();
};

}  // namespace engine
