#pragma once

#include "resource_ui/elements/WindowElementData.h"

namespace Quorvanta::UI::ResourceUI {

class ImageElementView;

// A downloaded picture in a resource window, and the surface its overlay children are
// drawn on. Its entries ("url", "overlayGridSize", "aspectRatio") are read through the
// view.
class ImageElementData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;

  ImageElementView* imageView() const;
  // Draws the view from the image template once.
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
