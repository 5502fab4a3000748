#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Values worked out by hand from the cubic Hermite basis
// h00 = 2u^3 - 3u^2 + 1, h10 = u^3 - 2u^2 + u, h01 = -2u^3 + 3u^2, h11 = u^3 - u^2,
// v = h00 a + h10 dt a.out + h01 b + h11 dt b.in.
TEST(AnimationCurveTest, TangentsShapeTheSegmentsBetweenKeys) {
  struct Case {
    const char* what;
    std::vector<Keyframe> keys;
    float time;
    float value;
  };
  const Case cases[] = {
      {"flat tangents ease in: not the straight line's 0.25", {{0, 0}, {1, 1}}, 0.25f, 0.15625f},
      {"flat tangents meet the line halfway", {{0, 0}, {1, 1}}, 0.5f, 0.5f},
      {"tangents along the line keep it straight", {{0, 0, 0, 1}, {1, 1, 1, 0}}, 0.25f, 0.25f},
      {"a rise and a fall over two seconds peak at 1", {{0, 0, 0, 2}, {2, 0, -2, 0}}, 1.0f, 1.0f},
      {"a middle key's own out tangent: 1 + 0.125 * 2 * 0.5 at u 0.5",
       {{0, 0}, {1, 1, 0.5f, 0.5f}, {3, 1}},
       2.0f,
       1.125f},
      {"an infinite out tangent holds the key", {{0, 2, 0, kInf}, {1, 5}}, 0.9f, 2.0f},
      {"an infinite in tangent holds the earlier key", {{0, 2}, {1, 5, kInf, 0}}, 0.9f, 2.0f},
      {"on a key", {{0, 0}, {1, 3}, {2, 1}}, 1.0f, 3.0f},
      {"a single key everywhere", {{0.5f, 7}}, 3.0f, 7.0f},
      {"no keys", {}, 0.3f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AnimationCurve(c.keys).EvaluateWithTangents(c.time), c.value, 1e-5f) << c.what;
}

// The keys span [1, 3]; the tangents follow the line v = t - 1, so a wrapped time shows
// directly in the value.
TEST(AnimationCurveTest, WrapModesRepeatTheKeysSpanBeyondTheEnds) {
  struct Case {
    const char* what;
    int32_t pre, post;
    float time;
    float value;
  };
  const int32_t loop = AnimationCurve::kLoop, ping = AnimationCurve::kPingPong,
                clamp = AnimationCurve::kClampForever;
  const Case cases[] = {
      {"after, held", clamp, clamp, 4.5f, 2.0f},
      {"before, held", clamp, clamp, -4.0f, 0.0f},
      {"after, looped once", clamp, loop, 3.5f, 0.5f},
      {"after, looped three times", clamp, loop, 7.25f, 0.25f},
      {"after, ping-pong on the way back", clamp, ping, 3.5f, 1.5f},
      {"after, ping-pong forward again", clamp, ping, 5.5f, 0.5f},
      {"before, looped", loop, clamp, 0.5f, 1.5f},
      {"before, ping-pong", ping, clamp, 0.5f, 0.5f},
      {"the post mode leaves the time before alone", clamp, loop, 0.0f, 0.0f},
      {"once (1) holds", 1, 1, 9.0f, 2.0f},
  };
  for (const Case& c : cases) {
    AnimationCurve curve({{1, 0, 1, 1}, {3, 2, 1, 1}});
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.EvaluateWithTangents(c.time), c.value, 1e-5f) << c.what;
  }
}

TEST(AnimationCurveTest, PlainEvaluationStaysLinearAndClamped) {
  AnimationCurve curve({{0, 0}, {1, 1}});
  curve.postWrapMode = AnimationCurve::kLoop;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1.0f);
}

}  // namespace
}  // namespace engine
