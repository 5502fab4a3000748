/*
 * Checks the highlight effects by the render steps a camera records instead of by pixels. A test
 * puts an effect on a camera object, gives it renderers, calls Render and then reads the recorded
 * steps, either filtered by kind or in full where the order across kinds matters. Settings that
 * the effect uses on waking must be in place before its object is active, which is why some tests
 * deactivate the object first. The screen size and the texture pool are shared by the whole
 * process, so the fixture resets the screen around each test and the tests check that no pooled
 * texture is still in use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Player.h"
#include "interaction/HighlightCamera.h"
#include "interaction/HighlightEffect.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Color;
using Kind = engine::RenderStep::Kind;

class HighlightEffectsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected texture sizes assume the reset screen of 1920 x 1080, so a size left over from
    // another test would break them.
    engine::Screen::Reset();
    cameraObject = engine::SceneObject::Create("Main Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    engine::Screen::Reset();
    EngineTest::TearDown();
  }
  // A null tag leaves the object's tag as created. The tag is set before the renderer is added, so
  // the renderer never exists on an untagged occluder.
  static engine::MeshRenderer* MakeRenderer(const char* name, const char* tag = nullptr) {
    auto* object = engine::SceneObject::Create(name);
    if (tag) object->tag(tag);
    return object->AddComponent<engine::MeshRenderer>();
  }
  // Copies the matching steps in recorded order. An index into the result counts steps of that
  // kind only, so it can't be compared with an index from another kind.
  std::vector<engine::RenderStep> Steps(Kind kind) const {
    std::vector<engine::RenderStep> out;
    for (const auto& step : camera->imageEffectSteps().steps())
      if (step.kind == kind) out.push_back(step);
    return out;
  }
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(HighlightEffectsTest, WorkTexturesAreTheScreenDividedByTheResolution) {
  struct Case {
    RTResolution resolution;
    int width, height;
  };
  // Full divides by 1, Half by 2 and Quarter by 4: 1920 / 4 = 480 and 1080 / 4 = 270.
  for (const Case& c : {Case{RTResolution::Full, 1920, 1080}, Case{RTResolution::Half, 960, 540},
                        Case{RTResolution::Quarter, 480, 270}}) {
    auto* object = engine::SceneObject::Create("Camera");
    object->SetActive(false);  // wakes once its settings are in
    auto* fx = object->AddComponent<HighlightsEffects>();
    fx->m_resolution = c.resolution;
    object->SetActive(true);
    EXPECT_EQ(fx->m_RTWidth, c.width);
    EXPECT_EQ(fx->m_RTHeight, c.height);
  }
  // The mask and blur textures of a frame have that size too.
  cameraObject->SetActive(false);
  auto* fx = cameraObject->AddComponent<HighlightsEffects>();
  fx->m_resolution = RTResolution::Half;
  cameraObject->SetActive(true);
  fx->objectRenderer = MakeRenderer("Valve");
  camera->Render();
  const auto blur = Steps(Kind::Blur);
  ASSERT_EQ(blur.size(), 1u);
  EXPECT_EQ(blur[0].source->width(), 960);
  EXPECT_EQ(blur[0].target->height(), 540);
  EXPECT_EQ(blur[0].shaderName, "Hidden/FastBlur");
  // Every temporary texture of the frame must be back in the pool once Render returns.
  EXPECT_EQ(engine::RenderTexturePool::activeCount(), 0u);
}

TEST_F(HighlightEffectsTest, SetColorPicksByIdAndAnUnknownIdIsTransparent) {
  auto* fx = cameraObject->AddComponent<HighlightsEffects>();
  const std::vector<std::pair<int, Color>> cases = {{0, Color(0, 1, 0, 0.35f)},
                                                    {1, Color(0, 1, 0, 0.65f)},
                                                    {2, Color(1, 0, 0, 0.65f)},
                                                    {5, Color(0, 0, 0, 0)},
                                                    {-1, Color(0, 0, 0, 0)}};
  for (const auto& [id, colour] : cases) {
    // Passing false still stores the picked colour in m_currentColor; the rendered part below
    // passes true.
    fx->SetColor(id, false);
    EXPECT_EQ(fx->m_currentColor, colour) << id;
  }
  // A visible colour goes in first, so the transparent composite below proves that the unknown id
  // replaced it.
  fx->SetColor(1, true);
  fx->SetColor(5, true);
  fx->objectRenderer = MakeRenderer("Valve");
  camera->Render();
  // One composite over the picture, in transparent black: nothing shows.
  std::vector<engine::RenderStep> composites;
  // A null target is the screen. Blits into work textures are left out, which leaves the composite
  // alone.
  for (const auto& blit : Steps(Kind::Blit))
    if (blit.target.get() == nullptr) composites.push_back(blit);
  ASSERT_EQ(composites.size(), 1u);
  EXPECT_EQ(composites[0].materialColor, Color(0, 0, 0, 0));
  // The composite's pass is the numeric value of the selection type, here Glow without the test
  // having set one.
  EXPECT_EQ(composites[0].pass, static_cast<int>(HighlightType::Glow));
}

TEST_F(HighlightEffectsTest, TwoRenderersAreMaskedAndTintedCorrectThenIncorrect) {
  // The occluders are made before the effect is added, because the effect has already collected
  // them by the time m_occluders is checked, ahead of any rendering.
  engine::MeshRenderer* wall = MakeRenderer("Wall", "Occluder");
  MakeRenderer("Shelf", "Occluder");
  auto* fx = cameraObject->AddComponent<HighlightsFX>();
  engine::MeshRenderer* first = MakeRenderer("Valve");
  engine::MeshRenderer* second = MakeRenderer("Pipe");
  // The renderers, unlike the occluders, may be assigned after the effect has woken.
  fx->objectRenderers = {first, second};
  ASSERT_EQ(fx->m_occluders.size(), 2u);
  camera->Render();

  const auto draws = Steps(Kind::DrawRenderer);
  ASSERT_EQ(draws.size(), 4u);  // two into the mask, then the two occluders
  EXPECT_EQ(draws[0].renderer.get(), first);
  EXPECT_EQ(draws[0].material.get(), fx->m_highlightMaterial.get());
  EXPECT_EQ(draws[1].renderer.get(), second);
  EXPECT_EQ(draws[1].material.get(), fx->m_secondaryMaterial.get());
  // The pass of a mask draw is the numeric value of the sorting type.
  EXPECT_EQ(draws[0].pass, static_cast<int>(SortingType::DepthFilter));
  EXPECT_EQ(draws[2].renderer.get(), wall);
  EXPECT_EQ(draws[2].material.get(), fx->m_highlightMaterial.get());

  // The mask is cleared to transparent, blurred, and the occluders cut it afterwards.
  const auto& steps = camera->imageEffectSteps().steps();
  engine::RenderTexture* mask = nullptr;
  size_t blurAt = 0, occluderAt = 0;
  // One walk over the frame finds the mask, which is the first render target set, and the
  // positions of the blur and the wall's draw. Later targets are ignored because mask is then no
  // longer null.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind == Kind::ClearRenderTarget) {
      EXPECT_EQ(steps[i].color, Color(0, 0, 0, 0));
    }
    if (steps[i].kind == Kind::SetRenderTarget && !mask) mask = steps[i].target.get();
    if (steps[i].kind == Kind::Blur) blurAt = i;
    if (steps[i].kind == Kind::DrawRenderer && steps[i].renderer.get() == wall) occluderAt = i;
  }
  ASSERT_NE(mask, nullptr);
  EXPECT_LT(blurAt, occluderAt);
  const engine::RenderStep blur = Steps(Kind::Blur)[0];
  EXPECT_EQ(blur.source.get(), mask);

  // Outline: both materials outline the blurred mask against the mask (pass 2), then
  // composite the picture with the outline, in their own colours.
  const auto blits = Steps(Kind::Blit);
  // Blits 0 and 1 make the outlines, and blits 2 and 3 are the composites.
  ASSERT_EQ(blits.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(blits[i].pass, 2);
    EXPECT_EQ(blits[i].source.get(), blur.target.get());
    EXPECT_EQ(blits[i].RecordedTexture("_OccludeMap"), mask);
  }
  EXPECT_EQ(blits[2].material.get(), fx->m_highlightMaterial.get());
  EXPECT_EQ(blits[2].materialColor, Color(0, 1, 0, 0.65f));
  EXPECT_EQ(blits[3].material.get(), fx->m_secondaryMaterial.get());
  EXPECT_EQ(blits[3].materialColor, Color(1, 0, 0, 0.65f));
  // The first composite reads the outline made by the first material, which keeps each outline
  // with its own colour.
  EXPECT_EQ(blits[2].RecordedTexture("_OccludeMap"), blits[0].target.get());
  EXPECT_EQ(blits[3].target.get(), nullptr);  // onto the screen
  EXPECT_EQ(engine::RenderTexturePool::activeCount(), 0u);
}

TEST_F(HighlightEffectsTest, FillCompositesTheBlurredMaskAndNoRenderersGiveAnEmptyMask) {
  cameraObject->SetActive(false);
  auto* fx = cameraObject->AddComponent<HighlightsFX>();
  fx->m_fillType = FillType::Fill;
  fx->m_occludersTag = "";
  // A tagged wall exists, so the empty occluder list comes from the empty tag and not from an
  // empty scene.
  MakeRenderer("Wall", "Occluder");
  cameraObject->SetActive(true);
  EXPECT_TRUE(fx->m_occluders.empty());
  camera->Render();
  EXPECT_TRUE(Steps(Kind::DrawRenderer).empty());
  const auto blits = Steps(Kind::Blit);
  // Fill skips the two outline blits, so 4 - 2 = 2 remain. The blur and composites run even with
  // nothing drawn into the mask.
  ASSERT_EQ(blits.size(), 2u);  // the two composites only
  EXPECT_EQ(blits[0].RecordedTexture("_OccludeMap"), Steps(Kind::Blur)[0].target.get());
}

TEST_F(HighlightEffectsTest, HighlightCameraStopsTheDepthTextureAtStart) {
  camera->depthTextureMode = engine::DepthTextureMode::Depth;
  auto* settings = cameraObject->AddComponent<HighlightCamera>();
  // Adding the component changes nothing yet; the mode is switched off during the first frame the
  // player runs.
  EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::Depth);
  engine::Player::Run(1);
  EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::None);
  EXPECT_FLOAT_EQ(settings->mergeAngle, 69.0f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
