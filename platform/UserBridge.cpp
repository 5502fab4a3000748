#include "platform/UserBridge.h"

#include "engine/host/Host.h"
#include "engine/host/ISecureStore.h"
#include "engine/host/Preferences.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::WebPlatform {

namespace {
struct UserState {
  std::shared_ptr<User> user = std::make_shared<User>();
  engine::Signal<> onUserLogin;
};
engine::PerWorld<UserState> state;
}  // namespace

std::shared_ptr<User>& UserBridge::user() {
  return state->user;
}

engine::Signal<>& UserBridge::onUserLogin() {
  return state->onUserLogin;
}

void UserBridge::LogIn(const std::string& name, const std::string& token) {
  engine::Host::preferences().DeleteKey(kUsernameKey);
  engine::Host::secureStore().Delete(kPasswordKey);
  // Made first and authorised after, so that the membership reply finds its user.
  auto handedOver = std::make_shared<User>();
  user() = handedOver;
  handedOver->SetAuth(name, token);
  onUserLogin().Raise();
}

}  // namespace Quorvanta::WebPlatform
