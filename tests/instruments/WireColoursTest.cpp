/*
 * Pins the wire colours per type and region in two forms: the profile used for the 3D wire and the
 * colour list used for the diagram. A table gives the expected values, and one loop compares both
 * forms against each row. Separate tests cover stripe widths, the stored colour text and the type
 * that has no entry.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/ColorUtility.h"
#include "instruments/GlobalWireUtility.h"

namespace Quorvanta::Instruments::testing {
namespace {

using R = Globalization::Region;
using G = GlobalWireUtility;

// One type in one region. The first fields after the region describe the profile, and diagram
// lists the base colour followed by the stripe colours.
struct Row {
  WireType type;
  R region;
  std::string base;
  std::vector<std::string> stripes;
  float perUnit;
  std::vector<std::string> diagram;
};

// Every colour type in both regions: the 3D profile and the diagram's colour list.
TEST(WireColoursTest, EveryColourTypeHasAProfileAndColoursInBothRegions) {
  using enum WireType;
  // Only two kinds of wire are striped: Ground_Shield in ZA, green with yellow and 0 stripes per
  // unit, and Traveller_Alt_2 in both regions, red with white. User_Set is left out because it has
  // no entry.
  const std::vector<Row> rows = {
      {Hot_Main, R::US, G::Black, {}, 10, {G::Black}},
      {Hot_Main, R::ZA, G::Red, {}, 10, {G::Red}},
      {Hot_Alt, R::US, G::Red, {}, 10, {G::Red}},
      {Hot_Alt, R::ZA, G::Red, {}, 10, {G::Red}},
      {Neutral, R::US, G::White, {}, 10, {G::White}},
      {Neutral, R::ZA, G::Black, {}, 10, {G::Black}},
      {Ground_Shield, R::US, G::Green, {}, 10, {G::Green}},
      {Ground_Shield, R::ZA, G::Green, {G::Yellow}, 0, {G::Green, G::Yellow}},
      {Ground_Bare, R::US, G::Copper, {}, 10, {G::Copper}},
      {Ground_Bare, R::ZA, G::Copper, {}, 10, {G::Copper}},
      {Traveller_Main, R::US, G::Black, {}, 10, {G::Black}},
      {Traveller_Main, R::ZA, G::Red, {}, 10, {G::Red}},
      {Traveller_Alt, R::US, G::Red, {}, 10, {G::Red}},
      {Traveller_Alt, R::ZA, G::Red, {}, 10, {G::Red}},
      {Traveller_Alt_2, R::US, G::Red, {G::White}, 10, {G::Red, G::White}},
      {Traveller_Alt_2, R::ZA, G::Red, {G::White}, 10, {G::Red, G::White}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(G::TypeName(row.type) + " " + G::RegionKey(row.region));
    const WireProfile& profile = G::GetWireProfile(row.type, row.region);
    EXPECT_EQ(profile.color, row.base);
    // Stops the test on a size mismatch, since the loop below indexes both lists.
    ASSERT_EQ(profile.stripes.size(), row.stripes.size());
    for (size_t i = 0; i < row.stripes.size(); ++i) {
      EXPECT_EQ(profile.stripes[i].color, row.stripes[i]);
      EXPECT_FALSE(profile.stripes[i].horizontal);
    }
    EXPECT_FLOAT_EQ(profile.stripesPerUnit, row.perUnit);
    const std::vector<engine::Color> colours = G::GetColor(row.type, row.region);
    ASSERT_EQ(colours.size(), row.diagram.size());
    for (size_t i = 0; i < colours.size(); ++i) {
      // Both sides are compared as 8-bit colours, so tiny float differences from parsing do not
      // count.
      const engine::Color32 got = colours[i];
      const engine::Color32 want = *engine::ColorUtility::TryParseHtmlString(row.diagram[i]);
      EXPECT_EQ(got, want) << i;
    }
  }
}

TEST(WireColoursTest, StripeWidthsAndTheStoredColourTexts) {
  // The striped profiles differ in width as well: 100 for the ZA ground and 20 for the traveller.
  EXPECT_FLOAT_EQ(G::GetWireProfile(WireType::Ground_Shield, R::ZA).stripes[0].thickness, 100.0f);
  EXPECT_FLOAT_EQ(G::GetWireProfile(WireType::Traveller_Alt_2, R::US).stripes[0].thickness, 20.0f);
  // One text holds both regions, each after its own key, with a slash between the base and the
  // stripe colour.
  EXPECT_EQ(G::ColorText(WireType::Ground_Shield), ":us:#2FD200  :za:#2FD200/#ebe709");
  // A diagram colour is a real colour, not the black of a failed parse.
  const engine::Color red = G::GetColor(WireType::Traveller_Alt_2, R::ZA)[0];
  EXPECT_FLOAT_EQ(red.r, 1.0f);
  EXPECT_FLOAT_EQ(red.a, 1.0f);
}

TEST(WireColoursTest, AWireOfItsOwnColourHasNoEntry) {
  // Both lookups throw for User_Set instead of returning a default, so a caller has to handle that
  // type before asking.
  EXPECT_THROW(G::GetWireProfile(WireType::User_Set, R::US), std::out_of_range);
  EXPECT_THROW(G::GetColor(WireType::User_Set, R::ZA), std::out_of_range);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
