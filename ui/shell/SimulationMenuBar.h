#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "ui/controls/ToggleWidth.h"

namespace Quorvanta {

// The collapsible side menu of a running scenario. Its entries slide into place a second
// after it is enabled; a backdrop (with the shadows) shows while the bar is on, hovered
// or any entry is on, and the groups in shadowsToDisable fade the other way.
class SimulationMenuBar : public UI::ToggleWidth {
 public:
  QV_CLONEABLE(SimulationMenuBar)

  static constexpr float kBackdropSeconds = 0.2f;

  engine::Ref<engine::CanvasGroup> background;
  engine::Ref<engine::CanvasGroup> shadows;
  engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> shadowsToDisable;

  void Toggle() override;
  using UI::ToggleWidth::Toggle;
  // Shown when any entry is on, `isOn`, or the bar is hovered.
  void ShowBackground(bool isOn);
  // Whether the backdrop is (or is fading to) shown.
  bool backgroundShown() const { return backgroundShown_; }

  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t slideTween_ = -1;
  int32_t backdropTween_ = -1;
  bool backgroundShown_ = false;
};

// The shell's home button: asks whether to end the simulation.
class LmsUtilityButton : public engine::Behaviour {
 public:
  QV_CLONEABLE(LmsUtilityButton)
  // Shows the end-of-simulation confirmation; `force` changes nothing.
  void ReturnToHome(bool force);
};

// Opens a public web page in the system browser when pressed.
class ExternalURLButton : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  QV_CLONEABLE(ExternalURLButton)
  std::string url = "https://www.example.com/";
  void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace Quorvanta
