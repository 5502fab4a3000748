#pragma once

#include "resource_ui/elements/image/ImageElementData.h"

namespace Quorvanta::UI::ResourceUI {

class DiagramElementView;

// A wiring diagram in a resource window: an image element whose children are overlay
// records and whose own property list keeps the wire records.
class DiagramElementData : public ImageElementData {
 public:
  using ImageElementData::ImageElementData;
  using UIData::Draw;

  DiagramElementView* diagramView() const;
  // Every locale icon child has been drawn (false while the view does not exist).
  bool localesDrawn() const;
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
