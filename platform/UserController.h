#pragma once

#include <memory>

#include "core/SingletonComponent.h"
#include "platform/User.h"

namespace Quorvanta::WebPlatform {

// A scene-side mirror of the logged-in user: `user` follows UserBridge::user after every
// login, token hand-over and logout.
class UserController : public AutoGenerateSingleton<UserController> {
 public:
  std::shared_ptr<User> user;

 protected:
  // The singleton hook; then the login listener.
  void Awake() override;
};

}  // namespace Quorvanta::WebPlatform
