#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "resource_ui/elements/image/OverlayKindViews.h"

namespace engine {
class Text;
}

namespace Quorvanta::UI::ResourceUI {

class AuthoringDialogs;
class LocaleIconOverlayAuthoring;
class LocaleIconOverlayElementView;

// The drawn face of a component icon: a glyph overlay in the "Components" layer that shows
// the bound node's glyph in its colour, placed on the diagram's grid, and the red fault
// indicator while the icon shows one. The icon's state lives in its LocaleIconOverlayElementView;
// this view follows it on every frame.
class LocaleIconOverlayDrawnView : public IconOverlayElementView {
 public:
  QV_CLONEABLE(LocaleIconOverlayDrawnView)
  static constexpr const char* kLayer = "Components";
  static constexpr const char* kFaultIndicatorName = "Fault indicator";
  static constexpr float kFaultIndicatorSize = 15.0f;

  engine::Ref<engine::Text> faultIndicator;

  void Draw(std::shared_ptr<UIData> record) override;
  std::string layer() const override { return kLayer; }
  // The glyph's font and character and its tint, from the icon's state.
  void LoadIcon() override;
  void Update() override;
  // The placement, then the icon's place, size and turn on the diagram follow it (so its
  // terminals and wires move with the face), and the probe icons attached to its
  // terminals are placed again.
  void SetOverlayPosition() override;
  // Creates the indicator once the icon has one; shows it while the icon keeps it enabled.
  void UpdateFaultIndicator();
  // The icon overlay's entries with the icon's authoring rows after "Rotate image".
  OptionDataList EditorOptions() override;

  // The icon this view shows, or null once its diagram dropped it.
  LocaleIconOverlayElementView* iconState() const;
  // What the view shows now (empty text before the first draw).
  std::string shownGlyph() const;
  engine::Color shownColor() const;
  bool faultIndicatorShown() const;

  void RemapRefs(const engine::RefRemap& remap) override;

  // The authoring of the icon shown (made anew when the icon changes); the probe icons it
  // generates go under the icon's diagram element.
  LocaleIconOverlayAuthoring* Authoring();

 private:
  std::shared_ptr<AuthoringDialogs> dialogs_;
  std::shared_ptr<LocaleIconOverlayAuthoring> authoring_;
  const LocaleIconOverlayElementView* authoringIcon_ = nullptr;
  std::string glyph_;
  engine::Color color_;
};

}  // namespace Quorvanta::UI::ResourceUI
