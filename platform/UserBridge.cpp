/*
 * Holds the current user and carries out login and logout. A password login remembers the
 * credentials, puts a new user in place and posts the form; the reply then fills in the session,
 * or a failure ends in LogOut. A token login forgets the remembered credentials and needs no
 * request for the session. On each of these paths onUserLogin is raised only after user() has been
 * replaced, so listeners read the new user.
 */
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
  std::string provider = "email";
};
engine::PerWorld<UserState> state;

// What the reply of one password login left for its error callback.
struct LoginState {
  // Kept apart from user(), which may have been replaced by the time the reply comes, so that this
  // login's password can still be cleared.
  std::shared_ptr<User> user;
  std::string error;
};
}  // namespace

// Assigning through the reference replaces the current user; copy the pointer to hold on to one
// user across a login or logout.
std::shared_ptr<User>& UserBridge::user() {
  return state->user;
}

engine::Signal<>& UserBridge::onUserLogin() {
  return state->onUserLogin;
}

std::string& UserBridge::provider() {
  return state->provider;
}

std::string UserBridge::username() {
  return engine::Host::preferences().GetString(kUsernameKey);
}

void UserBridge::username(std::string_view value) {
  engine::Host::preferences().SetString(kUsernameKey, value);
}

std::string UserBridge::password() {
  engine::Preferences& preferences = engine::Host::preferences();
  if (preferences.HasKey(kPasswordKey)) {
    // Left in the clear by an earlier installation: moved, never kept there.
    const std::string legacy = preferences.GetString(kPasswordKey);
    // An empty leftover is only deleted, so it cannot overwrite a password already in the secure
    // store.
    if (!legacy.empty()) engine::Host::secureStore().Set(kPasswordKey, legacy);
    preferences.DeleteKey(kPasswordKey);
  }
  return engine::Host::secureStore().Get(kPasswordKey).value_or(std::string());
}

void UserBridge::password(std::string_view value) {
  // The plain entry has to go, or the next read would move its old value over the one stored here.
  engine::Host::preferences().DeleteKey(kPasswordKey);
  if (value.empty()) {
    engine::Host::secureStore().Delete(kPasswordKey);
  } else {
    engine::Host::secureStore().Set(kPasswordKey, value);
  }
}

// False until the membership has arrived, even for a user whose role holds the permission.
bool UserBridge::userIsAdmin() {
  const std::shared_ptr<User>& current = user();
  return current && current->member && current->member->isAdmin();
}

void UserBridge::Forget() {
  engine::Host::preferences().DeleteKey(kUsernameKey);
  engine::Host::preferences().DeleteKey(kPasswordKey);
  engine::Host::secureStore().Delete(kPasswordKey);
}

void UserBridge::LogIn(engine::Delegate<std::shared_ptr<User>> onFinished,
                       ProgressCallback onProgress, ErrorCallback onError) {
  const std::string name = username();
  const std::string secret = password();
  if (name.empty() || secret.empty()) return;
  LogIn(name, secret, provider(), std::move(onFinished), std::move(onProgress), std::move(onError));
}

void UserBridge::LogIn(const std::string& usernameValue, const std::string& passwordValue,
                       const std::string& providerValue,
                       engine::Delegate<std::shared_ptr<User>> onFinished,
                       ProgressCallback onProgress, ErrorCallback onError) {
  // Both are stored before the outcome is known; a failure removes them again through LogOut.
  username(usernameValue);
  password(passwordValue);
  auto login = std::make_shared<LoginState>();
  login->user = std::make_shared<User>(usernameValue, passwordValue, providerValue);
  user() = login->user;

  engine::HttpForm form;
  form.AddField("username", usernameValue);
  form.AddField("password", passwordValue);
  form.AddField("provider", providerValue);
  PlatformBridge::Form(
      "/auth", std::move(form),
      [login, onFinished](std::string text) {
        login->user->password.clear();
        // Parsing into a fresh user leaves the current one untouched when the reply is broken.
        auto reply = std::make_shared<User>();
        std::string error;
        if (!engine::FieldJson::FromJsonOverwrite(text, *reply, {}, &error) ||
            reply->token.empty()) {
          // Only noted here; the error callback reads it and does the logout.
          login->error = "the login reply holds no session";
          return;
        }
        // The copy keeps this user alive if onFinished replaces user().
        const std::shared_ptr<User> current = user();
        current->SetAuth(reply->name, reply->token);
        onFinished(current);
        onUserLogin().Raise();
      },
      std::move(onProgress),
      [login, onError](std::string text) {
        login->user->password.clear();
        // Empty text means the request itself succeeded, so login->error decides. If both are
        // empty, the login stands and onError receives the empty text.
        if (text.empty()) text = login->error;
        if (!text.empty()) LogOut();
        onError(std::move(text));
      });
}

void UserBridge::LogIn(const std::string& name, const std::string& token) {
  Forget();
  // Made first and authorised after, so that the membership reply finds its user.
  auto handedOver = std::make_shared<User>();
  user() = handedOver;
  handedOver->SetAuth(name, token);
  // Listeners find name and token set, but the membership may still be on its way.
  onUserLogin().Raise();
}

void UserBridge::LogOut() {
  user() = std::make_shared<User>();
  Forget();
  // Raised last, so a listener already sees the empty user and no remembered login; the provider
  // stays as it was.
  onUserLogin().Raise();
}

// Escaping keeps an id such as 'a/b' in one path segment.
std::string UserBridge::AttemptPath(const std::string& id) {
  return "/attempt/" + PlatformBridge::EscapeDataString(id);
}

std::string UserBridge::HelperPath(const std::string& resourceDataId) {
  return "/interaction_helper/" + PlatformBridge::EscapeDataString(resourceDataId);
}

}  // namespace Quorvanta::WebPlatform
