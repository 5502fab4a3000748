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

}  // namespace
}  // namespace engine
