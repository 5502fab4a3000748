#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "platform/User.h"

namespace Quorvanta::WebPlatform {

// The logged-in user of the system and the login operations.
class UserBridge {
 public:
  // The current user: a new, empty user at start; replaced on every login.
  static std::shared_ptr<User>& user();
  // Raised after every login, token hand-over and logout.
  static engine::Signal<>& onUserLogin();

  // Takes over a login from the host shell: the remembered login is forgotten, the user
  // becomes (name, token) and fetches its membership when an app name is known, then
  // onUserLogin is raised.
  static void LogIn(const std::string& name, const std::string& token);

  // Where the remembered login is kept: the user name in the preferences, the password
  // in the secure credential store.
  static constexpr const char* kUsernameKey = "userbridge.user.username";
  static constexpr const char* kPasswordKey = "userbridge.user.password";
};

}  // namespace Quorvanta::WebPlatform
