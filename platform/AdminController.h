#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// The flag of the admin edit mode, in which authors edit the in-scene UI, and the event
// the edit-mode views listen to. Every login turns the mode off.
class AdminController : public AutoGenerateSingleton<AdminController> {
 public:
  class AdminEditMode : public engine::EngineEvent<bool> {};

  // Raised by SetAdminMode with the new value.
  AdminEditMode onAdminEditMode;

  bool adminEditMode() const { return _adminEditMode; }
  // Writes the flag without an event.
  void adminEditMode(bool value) { _adminEditMode = value; }
  // Stores the value and raises onAdminEditMode with it, also when it did not change.
  void SetAdminMode(bool adminEditModeValue);
  void ToggleAdminMode();

 protected:
  // The singleton hook; then a login listener that switches the mode off.
  void Awake() override;

 private:
  bool _adminEditMode = false;
};

// Whether the admin edit mode is on; false while no AdminController can be had.
bool AdminEditMode();

}  // namespace Quorvanta
