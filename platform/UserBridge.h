#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "platform/Attempt.h"
#include "platform/Bridge.h"
#include "platform/PlatformBridge.h"
#include "platform/User.h"

namespace Quorvanta::WebPlatform {

// The logged-in user of the system, the login operations and the per-user endpoints
// (attempts, tour progress).
class UserBridge {
 public:
  // The current user: a new, empty user at start; replaced on every login and logout.
  static std::shared_ptr<User>& user();
  // Raised after every login, token hand-over and logout.
  static engine::Signal<>& onUserLogin();
  // The provider sent with password logins.
  static std::string& provider();

  // The remembered login: the user name in the preferences, the password only in the
  // secure credential store. A password an earlier installation left in the plain
  // preferences is moved to the secure store on first read.
  static std::string username();
  static void username(std::string_view value);
  static std::string password();
  static void password(std::string_view value);
  // The current user's membership holds the "SceneCreate" permission.
  static bool userIsAdmin();

  // Logs in with the remembered login; nothing happens (no callback) without one.
  static void LogIn(engine::Delegate<std::shared_ptr<User>> onFinished, ProgressCallback onProgress,
                    ErrorCallback onError);
  // Password login: remembers the login, makes a new user and posts the form to "/auth".
  // On the reply the user takes the name and token (its password is dropped), then
  // onFinished, onUserLogin, onError(""). A failure logs out, then onError(text).
  static void LogIn(const std::string& username, const std::string& password,
                    const std::string& provider, engine::Delegate<std::shared_ptr<User>> onFinished,
                    ProgressCallback onProgress, ErrorCallback onError);
  // Takes over a login from the host shell: the remembered login is forgotten, the user
  // becomes (name, token) and fetches its membership when an app name is known, then
  // onUserLogin is raised.
  static void LogIn(const std::string& name, const std::string& token);
  // A new, empty user; the remembered login is forgotten; onUserLogin is raised.
  static void LogOut();

  // --- Attempts ("/attempt", "/attempt/<id>") and tour progress
  // ("/interaction_helper/<resource_data_id>"); no version query or stamp.
  template <class T>
  static void ListAttempts(engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                           ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    PlatformBridge::List<T>("/attempt", std::move(onFinished), std::move(onProgress),
                            std::move(onError));
  }
  template <class T>
  static void CreateAttempt(const std::shared_ptr<T>& attempt,
                            engine::Delegate<std::shared_ptr<T>> onFinished,
                            ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    PlatformBridge::Create<T>("/attempt", attempt, std::move(onFinished), std::move(onProgress),
                              std::move(onError));
  }
  template <class T>
  static void GetAttempt(const std::shared_ptr<T>& attempt,
                         engine::Delegate<std::shared_ptr<T>> onFinished,
                         ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    PlatformBridge::Get<T>(AttemptPath(attempt ? attempt->id : std::string()),
                           std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetAttemptOverwrite(std::shared_ptr<T> attempt, ProgressCallback onProgress = {},
                                  ErrorCallback onError = {}) {
    const std::string path = AttemptPath(attempt ? attempt->id : std::string());
    PlatformBridge::GetOverwrite<T>(path, std::move(attempt), std::move(onProgress),
                                    std::move(onError));
  }
  template <class T>
  static void UpdateAttempt(const std::shared_ptr<T>& attempt,
                            engine::Delegate<std::shared_ptr<T>> onFinished,
                            ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    PlatformBridge::Update<T>(AttemptPath(attempt ? attempt->id : std::string()), attempt,
                              std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void DeleteAttempt(const std::shared_ptr<T>& attempt, ProgressCallback onProgress = {},
                            ErrorCallback onError = {}) {
    PlatformBridge::Delete(AttemptPath(attempt ? attempt->id : std::string()),
                           std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetInteractionHelperComplete(const std::shared_ptr<T>& progress,
                                           engine::Delegate<std::shared_ptr<T>> onFinished,
                                           ProgressCallback onProgress = {},
                                           ErrorCallback onError = {}) {
    PlatformBridge::Get<T>(HelperPath(progress ? progress->resource_data_id : std::string()),
                           std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void UpdateInteractionHelperComplete(const std::shared_ptr<T>& progress,
                                              engine::Delegate<std::shared_ptr<T>> onFinished,
                                              ProgressCallback onProgress = {},
                                              ErrorCallback onError = {}) {
    PlatformBridge::Update<T>(HelperPath(progress ? progress->resource_data_id : std::string()),
                              progress, std::move(onFinished), std::move(onProgress),
                              std::move(onError));
  }

  static constexpr const char* kUsernameKey = "userbridge.user.username";
  static constexpr const char* kPasswordKey = "userbridge.user.password";

 private:
  static std::string AttemptPath(const std::string& id);
  static std::string HelperPath(const std::string& resourceDataId);
  // Forgets the remembered login.
  static void Forget();
};

}  // namespace Quorvanta::WebPlatform
