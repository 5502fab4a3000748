/*
 * Checks the string helpers against literal results: replacement, trimming at both ends and
 * lower-casing that leaves letters outside ASCII as they are.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Strings.h"

namespace engine {
namespace {

TEST(StringsTest, TrimReplaceAndLower) {
  struct Case {
    std::string text, from, to, replaced;
  };
  // Inserted text is not searched again, so "aaa" with a to aa stops at six letters; an empty
  // search string changes nothing.
  for (const Case& c : {Case{"a.b.c", ".", "::", "a::b::c"}, Case{"aaa", "a", "aa", "aaaaaa"},
                        Case{"{{x}}{{x}}", "{{x}}", "y", "yy"}, Case{"abc", "", "z", "abc"},
                        Case{"", "a", "b", ""}}) {
    EXPECT_EQ(Strings::ReplaceAll(c.text, c.from, c.to), c.replaced) << c.text;
  }
  EXPECT_EQ(Strings::Trim(" \t two words \r\n"), "two words");
  EXPECT_EQ(Strings::Trim(" \n "), "");
  EXPECT_EQ(Strings::ToLowerAscii("TRUE Ünit"), "true Ünit");
}

}  // namespace
}  // namespace engine
