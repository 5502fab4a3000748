#include "platform/UserController.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(UserController) {
  // The user is run-time state only: it holds the session token.
  engine::RegisterClass<UserController>("Quorvanta.WebPlatform.UserController", kSystemModule,
                                        registry);
}

void UserController::Awake() {
  AutoGenerateSingleton<UserController>::Awake();
  UserBridge::onUserLogin().Add(this,
                                engine::Delegate<>(this, [this] { user = UserBridge::user(); }));
}

}  // namespace Quorvanta::WebPlatform
