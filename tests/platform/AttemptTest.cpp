// The attempt cipher, the attempt text and the scripts the host page receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "platform/HostPageScript.h"
#include "platform/SimpleAES.h"
#include "platform/StringHelper.h"

namespace Quorvanta::Tests {
namespace {

using namespace WebPlatform;

constexpr const char* kKey = "qvLocal8";
// These 32 hex digits give the 16 bytes of one AES block, the size a CBC start vector must have.
constexpr const char* kVector = "000102030405060708090a0b0c0d0e0f";

TEST(SimpleAESTest, KeyIsTheFixedTextAndTheLast24CharactersPaddedWithZeros) {
  // Known answers from an independent AES-256-CBC implementation with these keys.
  struct Case {
    const char* keyString;
    const char* cipherText;
  };
  // The key is always 32 bytes: 8 of fixed text plus 24 from the id. "lr-1" gives 8 + 4 characters
  // and 20 zeros; the 36-character id loses its first 12 and contributes "c" to "z".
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
  // The first text is not Base64, "AAAA" decodes to 3 bytes, less than one block, and the third
  // holds no block at all. The last loses its final Base64 group, so 32 bytes shrink to 30, no
  // longer a multiple of 16.
  for (const std::string& bad : {std::string("{\"plain\":\"json\"}"), std::string("AAAA"),
                                 std::string(""), sealed.substr(0, sealed.size() - 4)}) {
    std::string error;
    EXPECT_FALSE(cipher.DecryptString(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty());
  }
  // A wrong key can by chance produce padding that looks valid, so the test asks only that the
  // text is not recovered, not that decryption fails.
  EXPECT_NE(other.DecryptString(sealed).value_or("?"), text);
}

TEST(SimpleAESTest, MalformedSettingsFailWithoutShowingThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"short", kVector}, {"nine-char", kVector}, {kKey, "00"}, {kKey, std::string(32, 'x')}};
  // The constructor does not report bad settings itself; valid() turns false and later calls fail
  // with an error. That error may end up in a log, so it must not repeat the key.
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
    // The markers follow from the input: rows with "p": use that and a comma, the others use
    // brackets. The markers stay in place, each closed pair is replaced, and an empty span is
    // filled as well.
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
  // Escaping "<" keeps "</script>" from ending the surrounding script element, and U+2028 and
  // U+2029 count as line ends in older JavaScript string literals. The NUL row passes its length
  // of 9, or the string would stop at the NUL.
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
  // JSON is already valid script, so its quotes stay; only the characters that are risky inside a
  // page are escaped.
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
  // Without a frame there is nothing to post to: the script acts on the page's own objects and the
  // origin goes unused.
  EXPECT_EQ(HostPageScript::EndSimulation("", "x"),
            "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);");
}

}  // namespace
}  // namespace Quorvanta::Tests
