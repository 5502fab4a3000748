#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "platform/WebPlatformDatum.h"

namespace Quorvanta::WebPlatform {

// A role of a membership: the permissions it grants.
class Role : public WebPlatformDatum {
 public:
  std::vector<std::string> permissions;
};

class Group : public WebPlatformDatum {
 public:
  std::string parent_id;
  std::string app;
  std::string name;
};

// The membership of a user in an app.
class Member : public Datum {
 public:
  std::shared_ptr<Group> group;
  std::shared_ptr<Role> role;

  // The role's permissions hold "SceneCreate" (false without a role).
  bool isAdmin() const;
};

// The parsed form of a list reply.
template <class T>
class DatumCollection {
 public:
  std::vector<std::shared_ptr<T>> Data;
};

// A user of the platform: the login given and the session the platform handed back.
class User : public Datum, public std::enable_shared_from_this<User> {
 public:
  User() = default;
  // A password login to send; name and token stay empty.
  User(std::string username, std::string password, std::string provider);
  // Both end in SetAuth.
  User(std::string username, std::string password, std::string provider, std::string name,
       std::string token);
  // A login handed over by the host shell.
  User(std::string name, std::string token);

  std::string username;
  // Kept in memory only for the login request and dropped when its reply arrives; never
  // part of the JSON form.
  std::string password;
  std::string provider;
  std::string name;
  std::string token;
  // The membership in the current app, once fetched.
  std::shared_ptr<Member> member;

  bool hasAuth() const { return !token.empty(); }
  // Stores both; with a token and a known app name of the activity context, fetches the
  // membership at once.
  void SetAuth(std::string nameValue, std::string tokenValue);
  // The membership: at once when known, else fetched for the current app name.
  void GetMemberPermissions(engine::Delegate<std::shared_ptr<Member>> onFinished = {},
                            engine::Delegate<float, bool> onProgress = {},
                            engine::Delegate<std::string> onError = {});
  // Fetches the membership in the named app ("/member?app=<name>"); the first entry of
  // the reply is the membership. A user without a token first logs in with the
  // remembered login and, when that gives a token, asks again as the new user; without a
  // remembered login nothing happens.
  void GetMemberPermissions(std::string_view appName,
                            engine::Delegate<std::shared_ptr<Member>> onFinished,
                            engine::Delegate<float, bool> onProgress,
                            engine::Delegate<std::string> onError);
};

}  // namespace Quorvanta::WebPlatform
