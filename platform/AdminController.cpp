/*
 * Keeps the admin edit flag and announces its changes. Login and toggling both go through
 * SetAdminMode, so each of them raises the event.
 */
#include "platform/AdminController.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/UserBridge.h"

namespace Quorvanta {

QV_REGISTER_TYPES(AdminController) {
  engine::RegisterClass<AdminController>("AdminController", kSystemModule, registry)
      .Method("SetAdminMode", &AdminController::SetAdminMode)
      .Method("ToggleAdminMode", &AdminController::ToggleAdminMode);
}

void AdminController::Awake() {
  AutoGenerateSingleton<AdminController>::Awake();
  WebPlatform::UserBridge::onUserLogin().Add(
      this, engine::Delegate<>(this, [this] { SetAdminMode(false); }));
}

// The flag is stored before the event, so a listener that reads adminEditMode() already sees the
// new value.
void AdminController::SetAdminMode(bool adminEditModeValue) {
  _adminEditMode = adminEditModeValue;
  onAdminEditMode.Invoke(adminEditModeValue);
}

void AdminController::ToggleAdminMode() {
  SetAdminMode(!_adminEditMode);
}

// Instance() is read once, and the null test must precede the flag read.
bool AdminEditMode() {
  const AdminController* admin = AdminController::Instance();
  return admin != nullptr && admin->adminEditMode();
}

}  // namespace Quorvanta
