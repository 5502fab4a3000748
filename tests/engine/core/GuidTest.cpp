/*
 * Checks Guid parsing, formatting, generation, ordering and hashing. Parsed values are compared
 * through their text, with one hyphenated lower-case string as the common reference. Generated
 * values are tested for their fixed digits and for repeating under a seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "engine/core/Guid.h"

namespace engine {
namespace {

// The default output form, which the other accepted spellings must turn into when parsed and
// written again.
constexpr const char* kText = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(GuidTest, ParsesEveryStandardForm) {
  const char* forms[] = {
      "0f8fad5b-d9cb-469f-a165-70867728950e",   "0F8FAD5B-D9CB-469F-A165-70867728950E",
      "0f8fad5bd9cb469fa16570867728950e",       "{0f8fad5b-d9cb-469f-a165-70867728950e}",
      "(0f8fad5b-d9cb-469f-a165-70867728950e)", "  0f8fad5b-d9cb-469f-a165-70867728950e\n",
  };
  for (const char* text : forms) {
    const auto g = Guid::Parse(text);
    ASSERT_TRUE(g.has_value()) << text;
    EXPECT_EQ(g->ToString(), kText);
  }
  // Bytes follow the text from left to right. A layout with the first group stored little-endian
  // would begin with 5b instead.
  EXPECT_EQ(Guid::Parse(kText)->bytes()[0], 0x0f);
  EXPECT_EQ(Guid::Parse(kText)->bytes()[15], 0x0e);
}

TEST(GuidTest, RejectsBadText) {
  // Several entries are near misses. The one ending in a hyphen has the right length of 36 and the
  // right number of hyphens, so only a check of their positions catches it. The leading plus would
  // get past a number parser that accepts signs.
  const char* bad[] = {
      "",
      "not a guid",
      "0f8fad5bd9cb469fa16570867728950",       // 31 digits
      "0f8fad5bd9cb469fa16570867728950e0",     // 33 digits
      "0f8fad5b-d9cb-469f-a165-70867728950g",  // not hex
      "0f8fad5bd-9cb-469f-a165-70867728950e",  // hyphen misplaced
      "0f8fad5b-d9cb-469f-a16570867728950e-",
      "{0f8fad5b-d9cb-469f-a165-70867728950e)",  // mismatched brackets
      "[0f8fad5b-d9cb-469f-a165-70867728950e]",
      "{0f8fad5bd9cb469fa16570867728950e}",  // braces need hyphens
      "+f8fad5b-d9cb-469f-a165-70867728950e",
  };
  for (const char* text : bad)
    EXPECT_FALSE(Guid::Parse(text).has_value()) << text;
}

TEST(GuidTest, WritesTheFormsInLowerCase) {
  const Guid g = *Guid::Parse("0F8FAD5BD9CB469FA16570867728950E");
  EXPECT_EQ(g.ToString(), kText);
  EXPECT_EQ(g.ToString('D'), kText);
  EXPECT_EQ(g.ToString('N'), "0f8fad5bd9cb469fa16570867728950e");
  // The format letter works in lower case as well, and the output is lower case even though the
  // input was not.
  EXPECT_EQ(g.ToString('b'), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
  EXPECT_EQ(g.ToString('P'), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
  EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Guid(), Guid::Empty);
}

TEST(GuidTest, NewGuidIsVersion4AndRepeatsWhenSeeded) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string text = Guid::NewGuid().ToString();
    // Index 14 follows 8 + 1 + 4 + 1 characters and is the first digit of the third group, which
    // holds the version.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 starts the fourth group. Its two top bits are fixed at 10, which leaves only the
    // digits 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);
  Guid::SeedNewGuid(7);
  const Guid a = Guid::NewGuid(), b = Guid::NewGuid();
  // Seeding again with the same number restarts the sequence, so the same two values come out in
  // the same order.
  Guid::SeedNewGuid(7);
  EXPECT_EQ(Guid::NewGuid(), a);
  EXPECT_EQ(Guid::NewGuid(), b);
  EXPECT_NE(a, b);
  // The seed is shared state, so it is cleared here to keep it from reaching later tests.
  Guid::SeedNewGuid(std::nullopt);
}

TEST(GuidTest, OrdersAsTheTextAndHashes) {
  // The smaller value ends in ff and the larger has its 1 in the fourth byte, so the order is
  // right only if the comparison starts from the first byte.
  const Guid low = *Guid::Parse("00000000-0000-0000-0000-0000000000ff");
  const Guid high = *Guid::Parse("00000001-0000-0000-0000-000000000000");
  EXPECT_LT(low, high);
  EXPECT_LT(Guid::Empty, low);
  // The repeated value is dropped, leaving two. The lookup below parses the form without hyphens,
  // which must hash and compare like the hyphenated one.
  std::unordered_set<Guid> set{low, high, low};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.count(*Guid::Parse("00000001000000000000000000000000")));
}

}  // namespace
}  // namespace engine
