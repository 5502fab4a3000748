/*
 * Steps the headset fade frame by frame and reads its alpha and the visibility of its mesh. One
 * frame is 0.02 s, so the frame counts decide which phase of the fade a check falls in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Player.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;

class VrHeadsetFadeTest : public VrFixture {};

TEST_F(VrHeadsetFadeTest, FadeOutInRunsItsCallbackAtFullBlackAsTheFadeInStarts) {
  std::vector<float> alphaAtCallback;
  bool shownAtCallback = false;
  fade->FadeOutIn(0.1f, 0.2f, engine::Delegate<>([this, &alphaAtCallback, &shownAtCallback] {
                    alphaAtCallback.push_back(fade->color().a);
                    shownAtCallback = fadeMesh->activeSelf();
                  }));
  EXPECT_TRUE(fadeMesh->activeSelf());
  // Four frames are 0.08 s, just short of the 0.1 s fade-out; the next two pass it.
  Player::Run(4);
  EXPECT_TRUE(alphaAtCallback.empty());
  Player::Run(2);
  ASSERT_EQ(alphaAtCallback.size(), 1u);
  EXPECT_FLOAT_EQ(alphaAtCallback[0], 1.0f);
  EXPECT_TRUE(shownAtCallback);
  // Twelve more frames are 0.24 s, enough for the 0.2 s fade-in.
  Player::Run(12);
  EXPECT_FLOAT_EQ(fade->color().a, 0.0f);
  EXPECT_FALSE(fadeMesh->activeSelf());
  EXPECT_EQ(alphaAtCallback.size(), 1u);
}

TEST_F(VrHeadsetFadeTest, AFadeOutStaysBlackUntilTheFadeIn) {
  fade->FadeOut(0.1f, 0.0f);
  // With 0.4 s gone, a fade-out that cleared itself would show.
  Player::Run(20);
  EXPECT_TRUE(fadeMesh->activeSelf());
  EXPECT_FLOAT_EQ(fade->color().a, 1.0f);
  fade->FadeIn(0.1f, 0.1f);
  Player::Run(3);
  // Still black during the delay.
  EXPECT_FLOAT_EQ(fade->color().a, 1.0f);
  Player::Run(10);
  EXPECT_FALSE(fadeMesh->activeSelf());

  fade->FadeOutImmediate();
  EXPECT_TRUE(fadeMesh->activeSelf());
  EXPECT_FLOAT_EQ(fade->color().a, 1.0f);
}

}  // namespace
}  // namespace Quorvanta::VR::testing
