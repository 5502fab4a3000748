/*
 * Drives the login, logout and membership calls of UserBridge against scripted HTTP replies and
 * checks what each one leaves behind. The fixture swaps in an in-memory credential store and
 * gathers callback results and login events in one `outcome` list, so a test can assert their
 * order relative to each other. A test that expects traffic scripts the reply, makes the call,
 * runs a few player frames so that the reply arrives, and then reads `outcome`, the recorded
 * requests and the stored credentials.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/host/Host.h"
#include "engine/runtime/Player.h"
#include "platform/UserBridge.h"
#include "platform/UserController.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace WebPlatform;

// A credential store that keeps what it is given, as a keychain would.
class KeepingStore : public engine::ISecureStore {
 public:
  bool isPersistent() const override { return true; }
  // A key that was not set gives nullopt, which keeps it distinct from a key stored with an empty
  // secret.
  std::optional<std::string> Get(std::string_view key) override {
    const auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool Set(std::string_view key, std::string_view secret) override {
    values[std::string(key)] = std::string(secret);
    return true;
  }
  void Delete(std::string_view key) override { values.erase(std::string(key)); }
  std::map<std::string, std::string> values;
};

class UserBridgeTest : public PlatformCallbackTest {
 protected:
  void SetUp() override {
    PlatformCallbackTest::SetUp();
    auto keeping = std::make_unique<KeepingStore>();
    // The raw pointer has to be taken before the move, which leaves `keeping` null. From then on
    // the host owns the store and `store` only observes it.
    store = keeping.get();
    engine::Host::SetSecureStore(std::move(keeping));
    // The event marks a change of user, not just a success: a failed login and LogOut raise it
    // too, so both add "login event" to the journal.
    login = UserBridge::onUserLogin().Connect([this] { outcome.push_back("login event"); });
  }
  void LogIn(const std::string& user, const std::string& password) {
    UserBridge::LogIn(
        user, password, "email",
        [this](std::shared_ptr<User> u) { outcome.push_back("finished " + u->name); }, Progress(),
        Error());
  }
  const std::string authUrl = std::string(kRoot) + "/auth";
  KeepingStore* store = nullptr;
  engine::Connection login;
};

TEST_F(UserBridgeTest, PasswordLoginSendsTheFormAndReportsInOrder) {
  // The reply carries a password of its own, "x". It must not stick: afterwards the user's
  // password is empty and the store holds the one that was typed.
  script->Always(HttpMethod::Post, authUrl,
                 ScriptedResponse::Text(200, R"({"name":"Ana","token":"T1","password":"x"})"));
  LogIn("ana", "p&ss word");
  // Taken before any frame runs, so the checks below can tell that the reply was read into this
  // same object and did not replace it.
  const std::shared_ptr<User> sent = UserBridge::user();
  EXPECT_EQ(sent->password, "p&ss word") << "kept only until the reply";
  engine::Player::Run(2);

  const engine::HttpRequest* request = script->LastRequest(HttpMethod::Post, authUrl);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->form.has_value());
  // Values are percent-encoded, with a space as %20 and not "+". A raw "&" would end the password
  // field after "p".
  EXPECT_EQ(request->form->UrlEncoded(), "username=ana&password=p%26ss%20word&provider=email");
  EXPECT_FALSE(request->headers.Has("X-Session-Token"));
  // Success order: the finish callback runs first, with the name already filled in from the reply,
  // then the event, then an empty error, and the final progress last.
  EXPECT_EQ(outcome, (std::vector<std::string>{"finished Ana", "login event", "error ''",
                                               "progress 1.000000 done"}));
  EXPECT_EQ(UserBridge::user(), sent);
  EXPECT_EQ(sent->token, "T1");
  EXPECT_TRUE(sent->password.empty()) << "dropped after the reply";
  // What is remembered is the login name typed, "ana", not the display name "Ana" from the reply.
  EXPECT_EQ(UserBridge::username(), "ana");
  EXPECT_EQ(store->values.at(UserBridge::kPasswordKey), "p&ss word");
  EXPECT_FALSE(engine::Host::preferences().HasKey(UserBridge::kPasswordKey));
}

TEST_F(UserBridgeTest, FailedLoginsLogOutBeforeTheErrorAndForgetTheLogin) {
  struct Case {
    ScriptedResponse response;
    std::string error;
  };
  // Three sources of the error text: the reply body if there is one, the status code if the body
  // is empty, and a fixed sentence when a 200 reply cannot be read as a user.
  const std::vector<Case> cases = {
      {ScriptedResponse::Text(401, "wrong password"), "wrong password"},
      {ScriptedResponse::Text(401, ""), "HTTP 401"},
      {ScriptedResponse::Text(200, "not a user"), "the login reply holds no session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    outcome.clear();
    script->Always(HttpMethod::Post, authUrl, c.response);
    LogIn("ana", "bad");
    // Held separately because the logout may put another user in place; the password must also
    // vanish from the object that was sent.
    const std::shared_ptr<User> sent = UserBridge::user();
    engine::Player::Run(4);
    // The event comes before the error, so an error handler that looks at UserBridge::user()
    // already sees the logged-out state.
    EXPECT_EQ(outcome, (std::vector<std::string>{"login event", "error '" + c.error + "'",
                                                 "progress 1.000000 done"}));
    EXPECT_TRUE(UserBridge::user()->name.empty());
    EXPECT_FALSE(UserBridge::user()->hasAuth());
    EXPECT_TRUE(sent->password.empty());
    EXPECT_FALSE(engine::Host::preferences().HasKey(UserBridge::kUsernameKey));
    EXPECT_TRUE(store->values.empty());
  }
}

TEST_F(UserBridgeTest, RememberedLoginNeedsBothPartsAndMovesALegacyPassword) {
  int finished = 0;
  // With nothing remembered this overload stays silent: no request goes out, and neither the
  // progress nor the error callback is called.
  UserBridge::LogIn([&](std::shared_ptr<User>) { ++finished; }, Progress(), Error());
  engine::Player::Run(2);
  EXPECT_TRUE(script->requests().empty());
  EXPECT_TRUE(outcome.empty());

  // An earlier installation left the password in the plain preferences.
  engine::Host::preferences().SetString(UserBridge::kUsernameKey, "ben");
  engine::Host::preferences().SetString(UserBridge::kPasswordKey, "old");
  script->Always(HttpMethod::Post, authUrl,
                 ScriptedResponse::Text(200, R"({"name":"Ben","token":"T2"})"));
  UserBridge::LogIn([&](std::shared_ptr<User>) { ++finished; }, Progress(), Error());
  // Checked before any frame runs: the password moves from the preferences to the store inside the
  // call, whatever the server answers later.
  EXPECT_FALSE(engine::Host::preferences().HasKey(UserBridge::kPasswordKey));
  EXPECT_EQ(store->values.at(UserBridge::kPasswordKey), "old");
  engine::Player::Run(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(script->LastRequest(HttpMethod::Post, authUrl)->form->Find("password")->text(), "old");
}

TEST_F(UserBridgeTest, TokenHandOverForgetsTheRememberedLogin) {
  UserBridge::username("ana");
  UserBridge::password("p");
  // With two strings the arguments are a display name and a ready token, not a name and a
  // password. Nothing needs to be fetched, so the user is set and the event raised inside the
  // call.
  UserBridge::LogIn("Ana Name", "TOKEN");
  EXPECT_EQ(UserBridge::user()->name, "Ana Name");
  EXPECT_EQ(UserBridge::user()->token, "TOKEN");
  EXPECT_EQ(outcome, (std::vector<std::string>{"login event"}));
  EXPECT_TRUE(UserBridge::username().empty());
  EXPECT_TRUE(store->values.empty());
  EXPECT_TRUE(script->requests().empty()) << "no app name, no membership request";

  UserBridge::LogOut();
  EXPECT_FALSE(UserBridge::user()->hasAuth());
  EXPECT_EQ(outcome.size(), 2u);
}

TEST_F(UserBridgeTest, MembershipDecidesTheAdminRight) {
  struct Case {
    const char* reply;
    bool admin;
  };
  // Only the role with "SceneCreate" gives the right. A role without it, a member with no role and
  // an empty list all count as no admin.
  const std::vector<Case> cases = {
      {R"([{"role":{"permissions":["Read","SceneCreate"]}}])", true},
      {R"([{"role":{"permissions":["Read"]}}])", false},
      {R"([{"group":{"name":"g"}}])", false},
      {"[]", false},
  };
  EXPECT_FALSE(UserBridge::userIsAdmin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The app name is encoded as well: a raw "&" in "Furnace & Co" would split the query in two.
    script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=Furnace%20%26%20Co",
                   ScriptedResponse::Text(200, c.reply));
    // Must be set before the login: a token login asks for the membership only when there is an
    // app name.
    ActivityController::currentAppName("Furnace & Co");
    UserBridge::LogIn("ana", "T");
    engine::Player::Run(2);
    EXPECT_EQ(UserBridge::userIsAdmin(), c.admin);
    EXPECT_EQ(script->requests().back().headers.Get("X-Session-Token"), "T");
  }
}

TEST_F(UserBridgeTest, AKnownMembershipAnswersAtOnce) {
  auto user = std::make_shared<User>();
  user->member = std::make_shared<Member>();
  UserBridge::user() = user;
  std::shared_ptr<Member> got;
  // No frame is run here, so the answer has to come from within the call. Progress is reported
  // before the empty error, the reverse of a password login.
  user->GetMemberPermissions([&](std::shared_ptr<Member> m) { got = m; }, Progress(), Error());
  EXPECT_EQ(got, user->member);
  EXPECT_EQ(outcome, (std::vector<std::string>{"progress 1.000000 done", "error ''"}));
}

TEST_F(UserBridgeTest, AMembershipLookupWithoutATokenUsesTheRememberedLogin) {
  auto user = std::make_shared<User>();
  UserBridge::user() = user;
  // Empty callbacks are accepted, here and in the lookup below.
  user->GetMemberPermissions("app", {}, {}, {});
  EXPECT_TRUE(script->requests().empty()) << "nothing remembered, nothing asked";

  UserBridge::username("ana");
  UserBridge::password("p");
  script->Always(HttpMethod::Post, authUrl,
                 ScriptedResponse::Text(200, R"({"name":"Ana","token":"T3"})"));
  script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=app",
                 ScriptedResponse::Text(200, R"([{"role":{"permissions":["SceneCreate"]}}])"));
  std::shared_ptr<Member> got;
  user->GetMemberPermissions("app", [&](std::shared_ptr<Member> m) { got = m; }, {}, {});
  // Two round trips in sequence: the login brings token T3, and only then can the membership
  // request be sent with it.
  engine::Player::Run(4);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->isAdmin());
  EXPECT_EQ(script->requests().back().headers.Get("X-Session-Token"), "T3");
}

TEST_F(UserBridgeTest, TheControllerMirrorsEveryLogin) {
  auto* controller = WebPlatform::UserController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->user, nullptr);
  WebPlatform::UserBridge::LogIn("Ana", "T");
  EXPECT_EQ(controller->user, WebPlatform::UserBridge::user());
  WebPlatform::UserBridge::LogOut();
  // Comparing pointers after the logout as well would catch a controller that holds on to the
  // previous user.
  EXPECT_EQ(controller->user, WebPlatform::UserBridge::user());
  EXPECT_FALSE(controller->user->hasAuth());
}

}  // namespace
}  // namespace Quorvanta::Tests
