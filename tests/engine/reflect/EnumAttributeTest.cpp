/*
 * Checks how registered enums convert between names, numbers and text, and how attributes given at
 * registration are read back from types and members. Both kinds of test take their descriptions
 * from the shared registry behind Types(), so the expected values follow the registrations in
 * ReflectTestTypes.cpp. They only read from it, which keeps them independent of run order.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Registry.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflecttest {
namespace {

TEST(Enums, NamesAndValuesBothWays) {
  const engine::TypeInfo& mode = *Types().Find<Mode>();
  EXPECT_TRUE(mode.isEnum());
  ASSERT_EQ(mode.enumerators().size(), 2u);
  EXPECT_EQ(mode.enumerators()[1].first, "Locked");
  EXPECT_EQ(*mode.EnumValue("Locked"), 1);
  EXPECT_FALSE(mode.EnumValue("locked").has_value());
  EXPECT_EQ(*mode.EnumName(0), "Hidden");
  EXPECT_EQ(mode.EnumName(5), nullptr);
  EXPECT_EQ(mode.FormatEnum(1), "Locked");
  EXPECT_EQ(mode.FormatEnum(5), "5");
}

TEST(Enums, ParseAndFormatTexts) {
  const engine::TypeInfo& access = *Types().Find<Access>();
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // Names combine by OR, so "Read, Run" gives 1 | 4 = 5. One bad part, even the empty one after a
  // trailing comma, fails the whole text, and the twenty-digit row does not fit int64_t.
  const Case cases[] = {
      {"Read", 1},
      {" Write ", 2},
      {"Read, Run", 5},
      {"Read,Write,Run", 7},
      {"3", 3},
      {"-1", -1},
      {"+4", 4},
      {"read", std::nullopt},
      {"", std::nullopt},
      {"Read, Bogus", std::nullopt},
      {"4x", std::nullopt},
      {"Read,", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(access.ParseEnum(c.text), c.value);
  }
  EXPECT_EQ(access.FormatEnum(5), "Read, Run");
  EXPECT_EQ(access.FormatEnum(0), "None");
  EXPECT_EQ(access.FormatEnum(8), "8");
  // 9 holds the known Read bit plus an unnamed 8, so the whole value falls back to digits instead
  // of a partial name list.
  EXPECT_EQ(access.FormatEnum(9), "9");
}

TEST(Attributes, TypeMarkersAreNotInheritedMemberFlagsAreKept) {
  const engine::TypeInfo& shape = *Types().Find<Shape>();
  const engine::TypeInfo& square = *Types().Find<Square>();
  EXPECT_TRUE(shape.HasAttribute(engine::attributes::kSceneSaverIgnore));
  EXPECT_FALSE(square.HasAttribute(engine::attributes::kSceneSaverIgnore));
  EXPECT_TRUE(square.HasAttributeInherited(engine::attributes::kSceneSaverIgnore));
  EXPECT_TRUE(shape.FindMember("sides")->obsolete());
  EXPECT_EQ(shape.FindMember("sides")->attributes().Find(engine::attributes::kObsolete)->value,
            "use size");
  EXPECT_TRUE(shape.FindMember("tags")->jsonIgnore());
  EXPECT_FALSE(shape.FindMember("id")->jsonIgnore());
  EXPECT_FALSE(square.FindMember("guid")->isPublic());
  EXPECT_TRUE(square.FindMember("size")->isPublic());
}

}  // namespace
}  // namespace reflecttest
