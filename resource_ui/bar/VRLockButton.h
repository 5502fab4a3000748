#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace Quorvanta::UI {
class FontIcon;
}

namespace Quorvanta::UI::ResourceUI {

// A lock switch for VR: it pins nothing itself but raises onToggleEvent with the lock
// state, on which its owner (the resource bar, a resource window) acts. A lock request
// while the main UI is locked ends unlocked. Outside VR the button hides itself.
class VRLockButton : public engine::Behaviour {
 public:
  QV_CLONEABLE(VRLockButton)

  // The event of the lock state.
  class VRLockButtonEvent : public engine::EngineEvent<bool> {};

  static constexpr const char* kIconPath = "Icon";

  // The switch of the button's own scene object.
  engine::Ref<engine::Toggle> toggle;
  // The glyph at "Icon": LOCK while locked, UNLOCK otherwise.
  engine::Ref<FontIcon> icon;
  VRLockButtonEvent onToggleEvent;

  // Sets the switch to the effective state (its change handler runs this again), shows
  // the matching glyph and raises onToggleEvent with that state.
  void Toggle(bool isOn);

  void Awake() override;
  // Flat: deactivates the button's object. VR: every change of the switch runs Toggle,
  // and Toggle(false) runs once so that every owner starts unlocked.
  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
