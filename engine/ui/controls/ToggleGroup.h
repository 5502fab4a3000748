#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off. Without
// `allowSwitchOff` one toggle is always on (the first registered one when none is).
class ToggleGroup final : public UIBehaviour {
 public:
  ToggleGroup() = default;
  // A copy starts without toggles; the copied toggles register with it.
  ToggleGroup(const ToggleGroup& other)
      : UIBehaviour(other), allowSwitchOff(other.allowSwitchOff) {}
  QV_CLONEABLE(ToggleGroup)

  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle off (with or without their change events).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns the first toggle on when switching off is not allowed and none is on, and
  // keeps only the first of several on.
  void EnsureValidState();
  std::vector<Toggle*> toggles() const;

  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
