// Railings: balusters laid along the controls' line, copies of the template as needed.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "house/Railing.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

class RailingTest : public HouseTest {
 protected:
  // Controls `length` apart along +x, one template baluster.
  House::Railing Rail(float length, float separation = 0.254f) {
    House::Railing railing;
    railing.bannisterSeparation = separation;
    railing.RailingHeight = 1;
    railing.BannisterScale = {1, 1, 1};
    auto* start = engine::SceneObject::Create("Start");
    auto* end = engine::SceneObject::Create("End");
    end->transform()->position({length, 0, 0});
    railing.controlPoints = {start, end};
    railing.parent = engine::SceneObject::Create("Railing");
    railing.Bannisters = {engine::SceneObject::Create("Baluster", railing.parent->transform())};
    return railing;
  }

  static std::vector<float> Xs(const House::Railing& railing) {
    std::vector<float> xs;
    for (const auto& b : railing.Bannisters)
      xs.push_back(b->transform()->position().x);
    return xs;
  }
};

TEST_F(RailingTest, BalustersAQuarterApartOnAOneMetreRail) {
  auto railing = Rail(1.0f);
  ASSERT_TRUE(railing.Update({0, 0, 0}, {1, 0, 0}));
  const auto xs = Xs(railing);
  ASSERT_EQ(xs.size(), 4u);
  const float expected[] = {0.127f, 0.377f, 0.627f, 0.877f};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(xs[i], expected[i], 1e-5f);
  EXPECT_EQ(railing.controlPoints[1]->transform()->position(), Vector3(1, 1, 0));
}

TEST_F(RailingTest, AShortRailPlacesNoneButKeepsTheTemplateAndMovesTheControls) {
  auto railing = Rail(1.0f);
  railing.Update({0, 0, 0}, {0.1f, 0, 0});
  ASSERT_EQ(railing.Bannisters.size(), 4u);
  // The controls stand 0.1 apart now: the next layout places none.
  auto* templateBaluster = railing.Bannisters[0].get();
  railing.Update({0, 0, 0}, {0.1f, 0, 0});
  ASSERT_EQ(railing.Bannisters.size(), 1u);
  EXPECT_EQ(railing.Bannisters[0].get(), templateBaluster);
  EXPECT_EQ(railing.controlPoints[0]->transform()->position(), Vector3(0, 1, 0));
}

TEST_F(RailingTest, ADestroyedBalusterIsReplaced) {
  auto railing = Rail(1.0f);
  railing.Update({0, 0, 0}, {1, 0, 0});
  engine::Object::DestroyImmediate(railing.Bannisters[2].get());
  railing.Update({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(railing.Bannisters.size(), 4u);
  ASSERT_TRUE(railing.Bannisters[2]);
  EXPECT_NEAR(railing.Bannisters[2]->transform()->position().x, 0.627f, 1e-5f);
}

TEST_F(RailingTest, RailingsThatCannotBeLaidOutAreLeftAlone) {
  for (float separation : {0.0f, -0.2f}) {
    auto railing = Rail(1.0f, separation);
    EXPECT_FALSE(railing.Update({0, 0, 0}, {1, 0, 0}));
  }
  auto noControls = Rail(1.0f);
  noControls.controlPoints.pop_back();
  EXPECT_FALSE(noControls.Update({0, 0, 0}, {1, 0, 0}));
  auto noTemplate = Rail(1.0f);
  noTemplate.Bannisters.clear();
  EXPECT_FALSE(noTemplate.Update({0, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is left as it is"), 4u);
}

}  // namespace
}  // namespace Quorvanta::Tests
