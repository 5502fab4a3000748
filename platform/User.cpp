/*
 * Fetches a user's membership in an app and keeps it on the user. SetAuth stores the session and
 * may start the fetch. The overload without an app name answers from member, or wraps the caller's
 * delegate so that the reply is stored before it is passed on. The overload with an app name sends
 * the request, going through a login first when there is no token.
 */
#include "platform/User.h"

#include <algorithm>

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/PlatformBridge.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(User) {
  const char* module = kSystemModule;
  engine::RegisterClass<Role>("Quorvanta.WebPlatform.Role", module, registry)
      .Base<WebPlatformDatum>()
      .Field("permissions", &Role::permissions);
  engine::RegisterClass<Group>("Quorvanta.WebPlatform.Group", module, registry)
      .Base<WebPlatformDatum>()
      .Field("parent_id", &Group::parent_id)
      .Field("app", &Group::app)
      .Field("name", &Group::name);
  engine::RegisterClass<Member>("Quorvanta.WebPlatform.Member", module, registry)
      .Base<Datum>()
      .Field("group", &Member::group)
      .Field("role", &Member::role);
  engine::RegisterClass<DatumCollection<Member>>(
      "Quorvanta.WebPlatform.DatumCollection`1[[Quorvanta.WebPlatform.Member]]", module, registry)
      .Field("Data", &DatumCollection<Member>::Data);
  engine::RegisterClass<User>("Quorvanta.WebPlatform.User", module, registry)
      .Base<Datum>()
      .Field("username", &User::username)
      .Field("password", &User::password)
      .NonSerialized()
      .Field("provider", &User::provider)
      .Field("name", &User::name)
      .Field("token", &User::token)
      .Field("member", &User::member);
}

// The match is exact and case-sensitive; an empty permission list gives false.
bool Member::isAdmin() const {
  if (!role) return false;
  const auto& p = role->permissions;
  return std::find(p.begin(), p.end(), "SceneCreate") != p.end();
}

User::User(std::string usernameValue, std::string passwordValue, std::string providerValue)
    : username(std::move(usernameValue)),
      password(std::move(passwordValue)),
      provider(std::move(providerValue)) {}

User::User(std::string usernameValue, std::string passwordValue, std::string providerValue,
           std::string nameValue, std::string tokenValue)
    : username(std::move(usernameValue)),
      password(std::move(passwordValue)),
      provider(std::move(providerValue)) {
  SetAuth(std::move(nameValue), std::move(tokenValue));
}

User::User(std::string nameValue, std::string tokenValue) {
  SetAuth(std::move(nameValue), std::move(tokenValue));
}

void User::SetAuth(std::string nameValue, std::string tokenValue) {
  name = std::move(nameValue);
  token = std::move(tokenValue);
  // The token is stored before this point because the fetch tests hasAuth; with an empty token it
  // would turn into a login with the remembered password.
  if (!token.empty() && !ActivityContext::currentAppName().empty()) GetMemberPermissions();
}

void User::GetMemberPermissions(engine::Delegate<std::shared_ptr<Member>> onFinished,
                                engine::Delegate<float, bool> onProgress,
                                engine::Delegate<std::string> onError) {
  // A known membership is answered before this call returns; the empty error text tells the caller
  // that the operation ended without a failure.
  if (member) {
    onFinished(member);
    onProgress(1.0f, true);
    onError(std::string());
    return;
  }
  // The reply lands on this user even when the caller dropped it meanwhile; it is the
  // user of the moment that asked.
  std::weak_ptr<User> self = weak_from_this();
  engine::Delegate<std::shared_ptr<Member>> store = [self, onFinished](std::shared_ptr<Member> m) {
    // Storing needs a user owned by a shared_ptr that still exists. If it is gone, nothing is
    // stored, but onFinished still gets the membership.
    if (auto user = self.lock()) user->member = m;
    onFinished(m);
  };
  GetMemberPermissions(ActivityContext::currentAppName(), store, onProgress, onError);
}

void User::GetMemberPermissions(std::string_view appName,
                                engine::Delegate<std::shared_ptr<Member>> onFinished,
                                engine::Delegate<float, bool> onProgress,
                                engine::Delegate<std::string> onError) {
  if (!hasAuth()) {
    // The login reply can come after the view's text is gone, so the lambda owns a copy.
    const std::string app(appName);
    UserBridge::LogIn(
        [app, onFinished, onProgress, onError](std::shared_ptr<User> loggedIn) {
          // Without the token test, a user that came back without a session would start another
          // login from here.
          if (loggedIn && loggedIn->hasAuth()) {
            // The request now runs as loggedIn, but a delegate wrapped by the overload above still
            // stores into the user first asked.
            loggedIn->GetMemberPermissions(app, onFinished, onProgress, onError);
          }
        },
        {}, {});
    return;
  }
  // Unescaped, a name such as 'a&b' would end the query value at the '&'.
  PlatformBridge::List<Member>(
      "/member?app=" + PlatformBridge::EscapeDataString(appName),
      [onFinished](std::shared_ptr<DatumCollection<Member>> reply) {
        // An empty list does not call onFinished, so a missing membership is not reported as a
        // null one.
        if (reply && !reply->Data.empty()) onFinished(reply->Data.front());
      },
      onProgress, onError);
}

}  // namespace Quorvanta::WebPlatform
