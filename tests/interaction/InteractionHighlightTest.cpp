#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenManager.h"
#include "interaction/InteractionHighlight.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A hint on an object whose own material is blue.
class InteractionHighlightTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Valve");
    renderer = object->AddComponent<engine::MeshRenderer>();
    engine::Material* material = engine::Material::Create("Standard");
    material->color(blue);
    renderer->sharedMaterial(material);
    hint = object->AddComponent<InteractionHighlight>();
    hint->assetHighlight = true;
    hint->endColor = red;
  }
  engine::Color Painted() { return renderer->material()->color(); }
  static void Frames(int n) { engine::Player::Run(n); }

  const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  engine::MeshRenderer* renderer = nullptr;
  InteractionHighlight* hint = nullptr;
};

TEST_F(InteractionHighlightTest, AnAssetHighlightBlinksTowardItsEndColourAndReturnsToItsOwn) {
  hint->blinkRate = 0.5f;
  hint->BeginBlink();
  EXPECT_EQ(hint->originalColor, blue);
  Frames(28);  // the first change, most of the way toward red
  EXPECT_GT(Painted().r, 0.8f);
  EXPECT_TRUE(hint->marchToHighlight);
  Frames(30);  // the next change back toward the material's colour
  EXPECT_LT(Painted().r, 0.2f);
  EXPECT_GT(Painted().b, 0.8f);
  hint->EndBlink();
  Frames(2);
  EXPECT_EQ(Painted(), blue);
  EXPECT_EQ(hint->tweenID, -1);
  // A second blink keeps the material's colour as the rest colour, not a painted one.
  hint->BeginBlink();
  EXPECT_EQ(hint->originalColor, blue);
}

TEST_F(InteractionHighlightTest, NoBlinkRateShowsTheEndColourSteadyAndLogsOnce) {
  hint->BeginBlink();
  Frames(40);
  EXPECT_EQ(Painted(), red);
  EXPECT_FALSE(hint->IsInvoking());
  hint->BeginBlink();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no blink rate above 0"), 1u);
}

TEST_F(InteractionHighlightTest, ARestartLeavesOneRepeatAndOneTween) {
  hint->blinkRate = 0.2f;
  hint->BeginBlink();
  Frames(14);
  hint->BeginBlink();
  Frames(14);
  EXPECT_EQ(engine::TweenManager::Instance().ActiveIds().size(), 1u);
  EXPECT_TRUE(hint->isActive);
}

TEST_F(InteractionHighlightTest, DuringTheDelayTheHintIsTransparent) {
  hint->blinkRate = 0.5f;
  hint->delay = 1.0f;
  hint->BeginBlink();
  Frames(20);
  EXPECT_EQ(Painted(), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(InteractionHighlightTest, ShellSizesFollowTheScaleFactor) {
  EXPECT_NEAR(hint->ShellSize(1.0f), 0.013f, 1e-6f);
  EXPECT_NEAR(hint->ShellSize(0.5f), 0.0075f, 1e-6f);
  hint->SetToDefault();
  EXPECT_FLOAT_EQ(hint->blinkRate, 0.6f);
  EXPECT_EQ(hint->endColor, (engine::Color{0.75f, 0.0f, 0.0f, 0.9f}));
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
