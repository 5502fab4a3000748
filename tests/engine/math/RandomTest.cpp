/*
 * Checks the random generator by its properties instead of stored sequences: equal seeds must give
 * equal draws, and bounds are tested over many draws. Fixed seeds are used throughout, so a
 * failure shows up again on the next run. One test works on the shared default instance, whose
 * state feeds the seeds of generators built without one; the others keep to local generators and
 * leave that state alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedRepeatsTheSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t va = a.NextUInt();
    EXPECT_EQ(va, b.NextUInt());
    // One differing draw in 100 is enough, because two seeds may still agree on a single value.
    differs |= va != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  a.InitState(7);
  b.InitState(7);
  EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  EXPECT_EQ(a.value(), b.value());
}

TEST(RandomTest, DefaultInstanceIsSeedable) {
  Random::Default().InitState(99);
  Random reference(99);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Random::Default().Range(0, 100), reference.Range(0, 100));
  // Unseeded instances draw their seed from the default instance, so they repeat too.
  Random::Default().InitState(5);
  Random first;
  // Constructing `first` advanced the default instance, so it has to be rewound before `second` is
  // built.
  Random::Default().InitState(5);
  Random second;
  EXPECT_EQ(first.NextUInt(), second.NextUInt());
}

TEST(RandomTest, IntegerRangeExcludesMax) {
  Random random(1);
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i)
    seen.insert(random.Range(0, 3));
  // Set equality checks two things at once: 3 is not drawn, and 0, 1 and 2 all are.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
  // An empty span gives back its lower bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  seen.clear();
  for (int i = 0; i < 1000; ++i)
    seen.insert(random.Range(5, 2));  // inverted: (2, 5]
  EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5}));
  for (int i = 0; i < 100; ++i) {
    const int32_t v = random.Range(-10, -7);
    EXPECT_TRUE(v >= -10 && v < -7) << v;
  }
  // The widest span does not overflow.
  random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random random(2);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = random.value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    sum += v;
    const float r = random.Range(-2.0f, 3.0f);
    ASSERT_TRUE(r >= -2.0f && r <= 3.0f);
  }
  // The mean of 10000 uniform draws has a standard deviation of about 0.003, so 0.02 leaves room
  // for roughly seven of them.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, UnitShapes) {
  Random random(3);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_LE(random.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(random.onUnitSphere().magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(random.insideUnitCircle().sqrMagnitude(), 1.0f);
  }
}

}  // namespace
}  // namespace engine
