// The attempt cipher, the attempt text and the scripts the host page receives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"
#include "navigation/launcher/TabletMenuWebView.h"
#include "platform/HostPageScript.h"
#include "platform/LearningResource.h"
#include "platform/PlatformSettings.h"
#include "platform/SimpleAES.h"
#include "platform/StringHelper.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using namespace WebPlatform;

constexpr const char* kKey = "qvLocal8";
constexpr const char* kVector = "000102030405060708090a0b0c0d0e0f";

TEST(SimpleAESTest, KeyIsTheFixedTextAndTheLast24CharactersPaddedWithZeros) {
  // Known answers from an independent AES-256-CBC implementation with these keys.
  struct Case {
    const char* keyString;
    const char* cipherText;
  };
  const std::vector<Case> cases = {
      {"lr-1", "pWLsJOlLJqeFipZv9NDcYw=="},  // "qvLocal8lr-1" + 20 "0"
      {"0123456789abcdefghijklmnopqrstuvwxyz", "pcb7mJJA0V+njV9wARNwYw=="},  // last 24
  };
  for (const Case& c : cases) {
    SimpleAES cipher(c.keyString, kKey, kVector);
    ASSERT_TRUE(cipher.valid()) << c.keyString;
    EXPECT_EQ(cipher.EncryptToString("hello").value_or("?"), c.cipherText) << c.keyString;
    EXPECT_EQ(cipher.DecryptString(c.cipherText).value_or("?"), "hello") << c.keyString;
  }
}

TEST(SimpleAESTest, RoundTripsUtf8AndRefusesWhatDoesNotDecrypt) {
  SimpleAES cipher("resource-id", kKey, kVector);
  const std::string text = "{\"a\":\"caf\xC3\xA9 \xE2\x80\xA8\"}";
  EXPECT_EQ(cipher.DecryptString(cipher.EncryptToString(text).value()).value_or("?"), text);

  const std::string sealed = cipher.EncryptToString(text).value();
  SimpleAES other("another-id", kKey, kVector);
  for (const std::string& bad : {std::string("{\"plain\":\"json\"}"), std::string("AAAA"),
                                 std::string(""), sealed.substr(0, sealed.size() - 4)}) {
    std::string error;
    EXPECT_FALSE(cipher.DecryptString(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE(other.DecryptString(sealed).value_or("?"), text);
}

TEST(SimpleAESTest, MalformedSettingsFailWithoutShowingThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"short", kVector}, {"nine-char", kVector}, {kKey, "00"}, {kKey, std::string(32, 'x')}};
  for (const auto& [key, vector] : cases) {
    SimpleAES cipher("id", key, vector);
    std::string error;
    EXPECT_FALSE(cipher.valid());
    EXPECT_FALSE(cipher.EncryptToString("x", &error).has_value());
    EXPECT_EQ(error.find(key), std::string::npos) << error;
  }
}

TEST(StringHelperTest, ReplaceBetween) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"no marker", "no marker"},
      {"{\"p\":0.5,\"q\":1}", "{\"p\":R,\"q\":1}"},
      {"a[x]b[y]", "a[R]b[y]"},
      {"a[x", "a[x"},  // no closing marker: unchanged
      {"[]", "[R]"},
  };
  for (const Case& c : cases) {
    const std::string first =
        std::string(c.input).find("\"p\":") != std::string::npos ? "\"p\":" : "[";
    const std::string second = first == "[" ? "]" : ",";
    EXPECT_EQ(StringHelper::ReplaceBetween(c.input, first, second, "R"), c.expected) << c.input;
  }
}

TEST(HostPageScriptTest, StringLiteralsEscapeEveryScriptSpecialCharacter) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"a\"b'c\\d", "a\\\"b\\'c\\\\d"},
      {"line\nbreak\r\t", "line\\nbreak\\r\\t"},
      {"sep\xE2\x80\xA8par\xE2\x80\xA9", "sep\\u2028par\\u2029"},
      {"</script>", "\\u003C/script>"},
      {std::string("nul\0bell\x07", 9), "nul\\u0000bell\\u0007"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostPageScript::EscapeString(c.text), c.escaped);
  EXPECT_EQ(HostPageScript::JsonAsScript("{\"a\":\"<b>\xE2\x80\xA8\"}"),
            "{\"a\":\"\\u003Cb>\\u2028\"}");
}

TEST(HostPageScriptTest, FramedCallsPostToTheGivenOriginOnly) {
  EXPECT_EQ(HostPageScript::UpdateAttempt("{\"score\":1}", "parent.frames[0]", "https://lms.test"),
            "parent.frames[0].postMessage(JSON.stringify(JSON.stringify({\"action\":"
            "\"UpdateAttempt\",\"answers\":JSON.stringify({\"score\":1})})), "
            "\"https://lms.test\");");
  EXPECT_EQ(HostPageScript::EndSimulation("top", "https://lms.test"),
            "top.postMessage(JSON.stringify(JSON.stringify({\"action\":\"EndSim\"})), "
            "\"https://lms.test\");");
  EXPECT_EQ(HostPageScript::EndSimulation("", "x"),
            "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);");
}

// A learning resource launched from a web-view home whose scripts are recorded.
class UpdateAttemptTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = engine::Resources::root();
    engine::Resources::root(folder.path());
    PlatformSettings::current() = PlatformSettings::Local();
    resource = std::make_shared<LearningResource>();
    resource->id = "0123456789abcdefghijklmnopqrstuvwxyz";
    resource->learning_resource_version_id = "lrv-7";
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Resources::root(savedRoot);
    PlatformSettings::Reload();
  }
  // The home, with the settings text resource when given.
  engine::HeadlessWebView& Home(const std::string& settings = {}) {
    if (!settings.empty()) std::ofstream(folder.path() / "TabletAppDetails.json") << settings;
    engine::SceneObject* object = engine::SceneObject::Create("Home");
    auto* home = object->AddComponent<Navigation::TabletMenuWebView>();
    auto view = std::make_unique<engine::HeadlessWebView>();
    engine::HeadlessWebView& recorded = *view;
    home->SetWebView(std::move(view));
    return recorded;
  }
  // The body of the string literal of an ordinary attempt call, unescaped.
  static std::string LiteralOf(const std::string& script) {
    const std::string head = "UpdateAttempt(-1,-1,\"";
    EXPECT_EQ(script.rfind(head, 0), 0u) << script;
    EXPECT_EQ(script.substr(script.size() - 3), "\");");
    const std::string body = script.substr(head.size(), script.size() - head.size() - 3);
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
      EXPECT_NE(body[i], '"') << "unescaped quote in " << script;
      if (body[i] == '\\' && i + 1 < body.size()) {
        const char next = body[++i];
        if (next == 'u') {
          const std::string code = body.substr(i + 1, 4);
          i += 4;
          if (code == "003C")
            out += '<';
          else if (code == "2028")
            out += "\xE2\x80\xA8";
          else
            out += '?';
        } else {
          out += next == 'n' ? '\n' : next;
        }
      } else {
        out += body[i];
      }
    }
    return out;
  }

  qv::test::TempDir folder{"qv-attempt"};
  std::filesystem::path savedRoot;
  std::shared_ptr<LearningResource> resource;
};

TEST_F(UpdateAttemptTest, OrdinaryLaunchSendsTheEncryptedCultureInvariantAttempt) {
  engine::HeadlessWebView& view = Home();
  resource->UpdateAttempt(0.5f, 2.0f / 3.0f, "[\"a\"]");
  ASSERT_EQ(view.scripts().size(), 1u);
  const std::string sealed = LiteralOf(view.scripts()[0]);
  const std::string json = SimpleAES(resource->id).DecryptString(sealed).value_or("?");
  EXPECT_NE(json.find("\"learning_resource_version_id\":\"lrv-7\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"percent_complete\":0.5,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"score\":0.6666667,"), std::string::npos) << json;
  ASSERT_TRUE(resource->attempt);
  EXPECT_EQ(resource->attempt->answers, "[\"a\"]");
}

TEST_F(UpdateAttemptTest, WithoutArgumentsResendsTheStoredAttemptOrOneAndOne) {
  engine::HeadlessWebView& view = Home();
  ActivityController::scormMode() = true;
  resource->UpdateAttempt();
  resource->UpdateAttempt(0.25f, 0.75f, "x");
  resource->UpdateAttempt();
  ASSERT_EQ(view.scripts().size(), 3u);
  const std::string first = LiteralOf(view.scripts()[0]);
  EXPECT_NE(first.find("\"percent_complete\":1,"), std::string::npos) << first;
  EXPECT_NE(first.find("\"score\":1,"), std::string::npos);
  EXPECT_NE(first.find("\"answers\":\"\""), std::string::npos);
  EXPECT_EQ(LiteralOf(view.scripts()[2]), LiteralOf(view.scripts()[1]));
}

TEST_F(UpdateAttemptTest, ScormModeSendsTheJsonAsAWellFormedStringWhateverTheAnswers) {
  engine::HeadlessWebView& view = Home();
  ActivityController::scormMode() = true;
  const std::string answers = "say \"hi\" \\ </script>\nnext\xE2\x80\xA8";
  resource->UpdateAttempt(1.0f, 0.5f, answers);
  ASSERT_EQ(view.scripts().size(), 1u);
  const std::string json = LiteralOf(view.scripts()[0]);
  auto parsed = std::make_shared<Attempt>();
  ASSERT_TRUE(engine::FieldJson::FromJsonOverwrite(json, *parsed)) << json;
  EXPECT_EQ(parsed->answers, answers);
  EXPECT_FLOAT_EQ(parsed->score, 0.5f);
}

TEST_F(UpdateAttemptTest, AFramePathPostsThePlainAttemptToTheHostOriginAndTurnsScormOn) {
  engine::HeadlessWebView& view = Home(R"({"scormAttemptPath":"window.parent"})");
  PlatformSettings::current().host_page_origin = "https://lms.test";
  ActivityController::scormMode() = false;
  resource->UpdateAttempt(0.5f, 1.0f, "");
  EXPECT_TRUE(ActivityController::scormMode());
  ASSERT_EQ(view.scripts().size(), 1u);
  const std::string& script = view.scripts()[0];
  EXPECT_EQ(script.rfind("window.parent.postMessage(", 0), 0u) << script;
  EXPECT_NE(script.find("JSON.stringify({\"id\":"), std::string::npos) << script;
  EXPECT_NE(script.find("\"percent_complete\":0.5,"), std::string::npos);
  EXPECT_EQ(script.substr(script.size() - 22), ", \"https://lms.test\");");
  EXPECT_EQ(script.find("\"*\""), std::string::npos);

  PlatformSettings::current().host_page_origin.clear();
  resource->UpdateAttempt(0.5f, 1.0f, "");
  EXPECT_EQ(view.scripts().size(), 1u) << "no origin: nothing posted";
}

TEST_F(UpdateAttemptTest, AnAttemptThatCannotBeEncryptedIsNotSentInTheClear) {
  engine::HeadlessWebView& view = Home();
  ActivityController::scormMode() = false;
  PlatformSettings::current().attempt_cipher_key = "bad";
  resource->UpdateAttempt(0.5f, 0.5f, "secret answers");
  EXPECT_TRUE(view.scripts().empty());
  EXPECT_TRUE(resource->attempt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not sent"));
  for (const engine::LogEntry& entry : log.entries())
    EXPECT_EQ(entry.message.find("secret answers"), std::string::npos);
}

TEST_F(UpdateAttemptTest, WithoutAWebViewHomeTheAttemptIsKeptAndNothingFails) {
  resource->UpdateAttempt(0.5f, 0.5f, "");
  ASSERT_TRUE(resource->attempt);
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 0.5f);
}

}  // namespace
}  // namespace Quorvanta::Tests
