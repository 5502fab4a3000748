#pragma once

#include "resource_ui/elements/image/OverlayElementData.h"

namespace Quorvanta::UI::ResourceUI {

class LocaleIconOverlayDrawnView;
class LocaleIconOverlayElementView;

// The stored record of a component icon on a wiring diagram: its grid place and the
// settings of its view (the node's "locale" path, "localeGuid", "location", overrides).
class LocaleIconOverlayElementData : public OverlayElementData {
 public:
  using OverlayElementData::OverlayElementData;
  using UIData::Draw;

  // The icon drawn for this record on its diagram, or null.
  LocaleIconOverlayElementView* iconView() const;
  // The icon's drawn face (the record's view), or null before it is drawn.
  LocaleIconOverlayDrawnView* drawnView() const;
  // Adds the icon to the parent diagram once, then draws its face under the content parent.
  void Draw() override;

 private:
  void DrawFace();
};

}  // namespace Quorvanta::UI::ResourceUI
