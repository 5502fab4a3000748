// ParseJson reads as nlohmann's ordered parser does, in linear time for large objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/serial/Json.h"

namespace engine {
namespace {

std::string ManyMembers(int count, const std::string& extra) {
  std::string text = "{";
  for (int k = 0; k < count; ++k)
    text += "\"m" + std::to_string(k) + "\": [" + std::to_string(k) + ", {\"a\": null}],";
  return text + extra + "}";
}

TEST(JsonTest, ParsedValuesMatchTheOrderedParserRepeatedKeysIncluded) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"scalars", R"([1, -2, 18446744073709551615, 1.5e300, "x\u00e9", true, false, null])"},
      {"repeated key in a small object", R"({"b": 1, "a": 2, "b": {"c": [3]}})"},
      {"repeated key in a large object", ManyMembers(40, R"("m3": "again", "m39": [], "z": 1)")},
      {"nested large objects",
       "[" + ManyMembers(20, "\"in\": " + ManyMembers(30, "\"m0\": 0")) + ", {}, []]"},
      {"empty key", R"({"": 1, "": 2})"},
      // Members after a closed inner object, siblings at one depth, a repeated key whose
      // values are objects: each object keeps only its own members.
      {"objects side by side and inside each other",
       R"({"a": {"x": 1, "y": {"p": {"deep": [{"k": 1}, {"k": 2, "l": {}}]}, "q": 2}, "z": 3},
           "b": [{"q": 1}, {"r": {"s": 2}, "t": 3}, {}], "a": {"w": 0}, "c": {"d": {}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json parsed;
    std::string error;
    ASSERT_TRUE(ParseJson(c.text, 64, parsed, &error)) << error;
    const Json expected = Json::parse(c.text);
    EXPECT_EQ(parsed.dump(), expected.dump()) << "order and values as the ordered parser gives";
  }
}

TEST(JsonTest, TextThatIsNotJsonGivesTheParsersReason) {
  for (const char* text : {"", "{\"a\": 1,}", "[1] 2", "{\"a\" 1}", "nul"}) {
    SCOPED_TRACE(text);
    Json parsed = 5;
    std::string error;
    EXPECT_FALSE(ParseJson(text, 64, parsed, &error));
    EXPECT_TRUE(parsed.is_null());
    EXPECT_EQ(error.rfind("the text is not valid JSON: [json.exception.parse_error", 0), 0u)
        << error;
  }
}

// The text's encoding is checked once, before the fast parser reads it: bytes that are not
// UTF-8 are refused wherever they stand (after long ASCII runs too), and every well-formed
// sequence is read as the ordered parser reads it.
TEST(JsonTest, TextIsReadOnlyWhenItIsUtf8) {
  const std::string ascii = "\"abcdefghijklmnopqrstuvwx";  // 25 bytes: runs of eight and more
  const char* const refused[] = {"\x80",     "\xC0\xAF", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                 "\xE2\x82", "\xFF"};
  for (const char* bytes : refused) {
    for (const std::string& text : {"[" + ascii + bytes + "\"]", "[\"" + std::string(bytes) + "\"]",
                                    "{" + ascii + "\": 1, \"k\": \"" + bytes + "z\"}"}) {
      SCOPED_TRACE(text);
      Json parsed;
      std::string error;
      EXPECT_FALSE(ParseJson(text, 64, parsed, &error));
      EXPECT_NE(error.find("parse_error"), std::string::npos) << error;
    }
  }
  const char* const read[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x94\xA5", "\xEF\xBB\xBF",
                              "\xF4\x8F\xBF\xBF"};
  for (const char* bytes : read) {
    for (std::size_t pad = 0; pad < 9; ++pad) {
      const std::string text =
          "[\"" + std::string(pad, 'a') + bytes + "\", " + ascii + bytes + "\"]";
      SCOPED_TRACE(text);
      Json parsed;
      std::string error;
      ASSERT_TRUE(ParseJson(text, 64, parsed, &error)) << error;
      EXPECT_EQ(parsed.dump(), Json::parse(text).dump());
    }
  }
}

}  // namespace
}  // namespace engine
