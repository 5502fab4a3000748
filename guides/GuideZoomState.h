#pragma once

namespace Quorvanta::UI::ResourceUI {

// The zoom of an editor's scrolled content: the viewport it fits into, the content's
// scale, the slider's lower end (where the whole content just fits) and whether the
// slider shows.
struct GuideZoomState {
  float viewportWidth = 0, viewportHeight = 0;
  float zoom = 1.0f;
  float zoomMinimum = 0.1f;
  bool zoomSliderShown = false;
};

}  // namespace Quorvanta::UI::ResourceUI
