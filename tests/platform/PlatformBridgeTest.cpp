/*
 * Checks how PlatformBridge builds requests and reports their results, with scripted replies in
 * place of a network. A test sets a reply in `script`, starts a call, runs the player for a few
 * frames and then compares the journal in `outcome`, where order matters. Success also passes
 * through the error callback, as an empty text, and the final progress report follows it. A
 * separate test looks types up in the registry by name.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/EventManager.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/Guid.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Player.h"
#include "platform/ActivityBridge.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "platform/PlatformBridge.h"
#include "platform/UserBridge.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using WebPlatform::LearningResource;
using WebPlatform::Member;
using WebPlatform::PlatformBridge;
using WebPlatform::UserBridge;

class PlatformBridgeTest : public PlatformCallbackTest {};

TEST_F(PlatformBridgeTest, AppendRandomAddsAFreshGuidQuery) {
  const std::string plain = PlatformBridge::AppendRandom("/learning_resource/A");
  const std::string again = PlatformBridge::AppendRandom("/learning_resource/A");
  // A target that already has a query gets the random part joined with & instead of a second
  // question mark.
  const std::string query = PlatformBridge::AppendRandom("/app/A?version=5");
  ASSERT_EQ(plain.rfind("/learning_resource/A?random=", 0), 0u);
  // 36 is the length of a GUID in text form: 32 hex digits and 4 hyphens.
  EXPECT_EQ(plain.size(), std::string("/learning_resource/A?random=").size() + 36);
  EXPECT_TRUE(engine::Guid::Parse(plain.substr(plain.size() - 36)).has_value());
  EXPECT_NE(plain, again);
  EXPECT_EQ(query.rfind("/app/A?version=5&random=", 0), 0u);
}

TEST_F(PlatformBridgeTest, HeadersCarryTheTokenOnlyWhenThereIsOne) {
  // The language is shared state that ExtraHeaders reads when called, so it is set first.
  ActivityController::language_str() = "es_mx";
  engine::HttpHeaders headers = PlatformBridge::ExtraHeaders();
  EXPECT_FALSE(headers.Has("X-Session-Token"));
  EXPECT_EQ(headers.Get("X-Accept-Language"), "es_mx");
  UserBridge::LogIn("ana", "T0K");
  headers = PlatformBridge::ExtraHeaders();
  // The login brings the total to two entries, with the token ahead of the language.
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers.entries()[0], (engine::HttpHeaders::Entry{"X-Session-Token", "T0K"}));
}

TEST_F(PlatformBridgeTest, EscapeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PlatformBridge::EscapeDataString("Az09-._~"), "Az09-._~");
  // Other bytes become a percent sign and two upper-case hex digits, so the slash turns into %2F.
  EXPECT_EQ(PlatformBridge::EscapeDataString("a b/c?d&e#f%"), "a%20b%2Fc%3Fd%26e%23f%25");
  // Escaping works on UTF-8 bytes, not characters: this one letter is the two bytes C3 A9 and
  // gives two escapes.
  EXPECT_EQ(PlatformBridge::EscapeDataString("é"), "%C3%A9");
}

TEST_F(PlatformBridgeTest, OverwriteKeepsFieldsTheReplyLacksAndReportsInOrder) {
  // The request URL ends in a random GUID. Seeding with 3, drawing one GUID for the expected URL
  // and seeding with 3 again makes the call draw that same GUID, so the scripted reply matches.
  engine::Guid::SeedNewGuid(3);
  const std::string url =
      std::string(kRoot) + "/learning_resource/L?random=" + engine::Guid::NewGuid().ToString();
  engine::Guid::SeedNewGuid(3);
  script->Queue(HttpMethod::Get, url, ScriptedResponse::Text(200, R"({"name":"Heat pump"})"));
  auto resource = std::make_shared<LearningResource>();
  resource->id = "L";
  resource->scene_id = "kept";

  WebPlatform::ActivityBridge::GetLearningResourceOverwrite(resource, Progress(), Error());
  EXPECT_TRUE(outcome.empty()) << "no outcome inside the call";
  engine::Player::Run(2);
  // Ends the fixed sequence, so that later draws do not repeat the GUIDs of this test.
  engine::Guid::SeedNewGuid(std::nullopt);

  EXPECT_EQ(resource->name, "Heat pump");
  // The reply holds only a name, so the value set beforehand must survive the overwrite.
  EXPECT_EQ(resource->scene_id, "kept");
  EXPECT_EQ(outcome, (std::vector<std::string>{"error ''", "progress 1.000000 done"}));
}

TEST_F(PlatformBridgeTest, FailuresNeverReportTheEmptyTextOfSuccess) {
  struct Case {
    ScriptedResponse response;
    std::string error;
    std::string done;  // the final report carries the transfer's download progress
  };
  // An empty body falls back to the status as "HTTP 404", a body with text is reported as it
  // stands, and a transport error gives its own message with progress still at 0.
  const std::vector<Case> cases = {
      {ScriptedResponse::Text(404, ""), "HTTP 404", "progress 1.000000 done"},
      {ScriptedResponse::Text(500, "server says no"), "server says no", "progress 1.000000 done"},
      {ScriptedResponse::Error("Could not resolve host"), "Could not resolve host",
       "progress 0.000000 done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    outcome.clear();
    // The script keeps the requests of earlier cases, so only the difference counts for this one.
    const std::size_t before = script->requests().size();
    // A standing answer is used because the retry asks for the same member list again.
    script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=x", c.response);
    PlatformBridge::List<Member>("/member?app=x", {}, Progress(), Error());
    engine::Player::Run(3);
    EXPECT_EQ(outcome, (std::vector<std::string>{"error '" + c.error + "'", c.done}));
    EXPECT_EQ(script->requests().size() - before, 2u) << "one retry";
  }
}

TEST_F(PlatformBridgeTest, ListReadsTheArrayAndAReplyThatDoesNotReadIsAnError) {
  script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=ok",
                 ScriptedResponse::Text(200, R"([{"role":{"permissions":["SceneCreate"]}}])"));
  script->Always(HttpMethod::Get, std::string(kRoot) + "/member?app=bad",
                 ScriptedResponse::Text(200, R"({"not":"a list"})"));
  std::shared_ptr<WebPlatform::DatumCollection<Member>> got;
  PlatformBridge::List<Member>(
      "/member?app=ok",
      [&](std::shared_ptr<WebPlatform::DatumCollection<Member>> reply) { got = reply; }, Progress(),
      Error());
  engine::Player::Run(2);
  ASSERT_NE(got, nullptr) << (outcome.empty() ? "" : outcome[0]);
  ASSERT_EQ(got->Data.size(), 1u);
  // SceneCreate alone among the permissions is enough for isAdmin().
  EXPECT_TRUE(got->Data[0]->isAdmin());

  // Cleared so that the collection from the first call cannot pass for a result of the second.
  got = nullptr;
  outcome.clear();
  PlatformBridge::List<Member>(
      "/member?app=bad",
      [&](std::shared_ptr<WebPlatform::DatumCollection<Member>> reply) { got = reply; }, Progress(),
      Error());
  engine::Player::Run(2);
  EXPECT_EQ(got, nullptr);
  ASSERT_EQ(outcome.size(), 2u);
  // The error text must not be empty, since callers read an empty one as success.
  EXPECT_NE(outcome[0], "error ''");
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

TEST(PlatformRegistrationTest, EveryTypeIsRegisteredUnderItsFullName) {
  const engine::Registry& registry = engine::Registry::Instance();
  for (const auto& error : registry.registrationErrors())
    ADD_FAILURE() << error;
  // The names show the forms in use: some types have no namespace prefix, and a nested type is
  // joined to its outer type with a plus sign.
  for (const char* name :
       {"ActivityController", "AdminController", "EventManager",
        "Quorvanta.Utilities.EventController", "Quorvanta.WebPlatform.User",
        "Quorvanta.WebPlatform.LearningResource", "ActivityController+AppDetails"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
