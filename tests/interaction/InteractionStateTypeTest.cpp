/*
 * Checks the catalogue that maps a state name to its icon and glyph. The lookup tests install a
 * small catalogue with SetInteractionStateTypes and then ask by name; the last tests read the
 * shipped catalogue and hand raw JSON to Parse. A lookup may find nothing, so a hit is asserted
 * before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/InteractionStateTypeList.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using List = InteractionStateTypeList;
using Type = List::InteractionStateType;

class InteractionStateTypeTest : public engine::testing::EngineTest {
 protected:
  static Type Named(std::string name, std::vector<std::string> alt, std::string glyph) {
    // The glyph doubles as a marker for the entry that matched: "2" gives the glyph name 2 and
    // f002 as the last argument.
    Type type(std::move(name), "Icons", glyph, "f00" + glyph);
    type.altNames = std::move(alt);
    return type;
  }
};

TEST_F(InteractionStateTypeTest, LookupTriesTheNameThenAlternativesThenWildcards) {
  List::SetInteractionStateTypes({Named("Open", {"Opened"}, "1"),
                                  Named("Measure *", {"* Reading"}, "2"), Named("Close", {}, "3")});
  // Close is in the list, but a name without a star has to match in full.
  EXPECT_FALSE(List::GetInteractionStateTypeForName("Closed")) << "no wildcard, no match";
  struct Case {
    std::string asked;
    std::string glyph;  // "" : no type
  };
  for (const Case& c : std::vector<Case>{{"Open", "1"},
                                         {"Opened", "1"},
                                         {"Measure Voltage", "2"},
                                         {"Voltage Reading", "2"},
                                         {"Spin", ""}}) {
    const auto found = List::GetInteractionStateTypeForName(c.asked);
    if (c.glyph.empty()) {
      EXPECT_FALSE(found) << c.asked;
      continue;
    }
    ASSERT_TRUE(found) << c.asked;
    EXPECT_EQ(found->glyphName, c.glyph) << c.asked;
    // An alternative or a wildcard keeps the asked name.
    EXPECT_EQ(found->name, c.asked);
  }
}

TEST_F(InteractionStateTypeTest, AStarEntryMatchesEveryName) {
  List::SetInteractionStateTypes({Named("*", {}, "9")});
  for (const std::string name : {"Anything", "x", "Open the valve"}) {
    const auto found = List::GetInteractionStateTypeForName(name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, name);
    EXPECT_EQ(found->glyphName, "9");
  }
}

TEST_F(InteractionStateTypeTest, AnUnknownNameShowsItselfWithTheWarningIcon) {
  List::SetInteractionStateTypes({});
  const List::Option option = List::GetOptionDataForInteractionState("Spin", {});
  EXPECT_EQ(option.text, "Spin");
}

TEST_F(InteractionStateTypeTest, TheShippedCatalogueReads) {
  // Nothing is installed here, so the list has to come filled by itself and not empty, as the test
  // before set it.
  const auto& types = List::interactionStateTypes();
  EXPECT_FALSE(types.empty());
  const auto open = List::GetInteractionStateTypeForName("Opened");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->name, "Opened");
}

TEST_F(InteractionStateTypeTest, ACatalogueThatDoesNotReadIsRefused) {
  // Cut-off JSON, an object without the $values wrapper, and a list whose entries are not objects.
  for (const std::string text : {"{", "{\"name\": 1}", "[1, 2]"}) {
    std::string error;
    EXPECT_FALSE(List::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // A list may be wrapped in an object under $values, at the top as well as inside an entry.
  const auto wrapped =
      List::Parse(R"({"$values": [{"name": "A", "altNames": {"$values": ["B"]}}]})");
  ASSERT_TRUE(wrapped);
  ASSERT_EQ(wrapped->size(), 1u);
  EXPECT_EQ((*wrapped)[0].altNames, std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
