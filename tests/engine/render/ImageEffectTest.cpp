/*
 * Covers how a camera's image effects pass a picture along and how the drawing is written down as
 * steps. A frame starts with a step that puts the camera image into a pooled work texture; the
 * enabled effects then run in component order, the next reading what the one before wrote, and the
 * last writes to the camera's target. Blits and blurs append steps to the command buffer that is
 * recording, so the tests inspect those lists and the textures handed out rather than pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/core/EngineTest.h"

namespace engine {
namespace {

using Kind = RenderStep::Kind;

// An effect that copies through a material and notes the textures it was given.
class TintEffect : public ImageEffect {
 public:
  QV_CLONEABLE(TintEffect)
  std::string label;
  // Not owned: the vector belongs to the test and has to outlive the renders. Null turns the notes
  // off.
  std::vector<std::pair<RenderTexture*, RenderTexture*>>* calls = nullptr;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    if (calls) calls->emplace_back(source, destination);
    Graphics::Blit(source, destination);
  }
};

class ImageEffectTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::Reset();
  }
};

TEST_F(ImageEffectTest, ThePoolHandsAReleasedTextureOutAgainOnlyForTheSameRequest) {
  RenderTexture* a = RenderTexturePool::GetTemporary(64, 32);
  EXPECT_TRUE(a->IsCreated());
  // This second texture is never released in the test, so the later match with a can only come
  // from a being free again.
  EXPECT_EQ(RenderTexturePool::GetTemporary(64, 32) == a, false);  // a is still out
  EXPECT_EQ(RenderTexturePool::activeCount(), 2u);
  RenderTexturePool::ReleaseTemporary(a);
  RenderTexturePool::ReleaseTemporary(a);  // twice: ignored
  EXPECT_EQ(RenderTexturePool::activeCount(), 1u);
  EXPECT_NE(RenderTexturePool::GetTemporary(64, 32, 24), a);  // other depth
  EXPECT_NE(RenderTexturePool::GetTemporary(64, 32, 0, RenderTextureFormat::R8), a);
  EXPECT_EQ(RenderTexturePool::GetTemporary(64, 32), a);
  // Four were made: a, the one taken while a was out, the one with depth 24 and the R8 one. The
  // last request reused a.
  EXPECT_EQ(RenderTexturePool::createdCount(), 4u);
  RenderTexture* tiny = RenderTexturePool::GetTemporary(0, -3);
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 1);
  RenderTexturePool::ReleaseTemporary(nullptr);  // not the pool's: ignored
}

TEST_F(ImageEffectTest, TheCameraChainsItsEnabledEffectsInOrderIntoItsTarget) {
  auto* object = SceneObject::Create("Camera");
  auto* camera = object->AddComponent<Camera>();
  std::vector<std::pair<RenderTexture*, RenderTexture*>> calls;
  auto* first = object->AddComponent<TintEffect>();
  first->calls = &calls;
  auto* off = object->AddComponent<TintEffect>();
  off->calls = &calls;
  off->enabled(false);
  auto* second = object->AddComponent<TintEffect>();
  second->calls = &calls;
  RenderTexture* target = RenderTexture::Create(320, 200);
  camera->targetTexture = target;

  camera->Render();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first->width(), 320);
  EXPECT_EQ(calls[0].second, calls[1].first);  // the first effect feeds the second
  EXPECT_NE(calls[0].second, nullptr);
  EXPECT_EQ(calls[1].second, target);
  const auto& steps = camera->imageEffectSteps().steps();
  // One step for the camera image and one blit for each of the two enabled effects; the disabled
  // one between them adds nothing.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, Kind::CameraImage);
  EXPECT_EQ(steps[0].target.get(), calls[0].first);
  EXPECT_EQ(steps[1].kind, Kind::Blit);
  EXPECT_EQ(steps[2].target.get(), target);
  EXPECT_EQ(RenderTexturePool::activeCount(), 0u);  // work textures went back

  // A second frame reuses the pool's textures and replaces the steps.
  camera->Render();
  EXPECT_EQ(camera->imageEffectSteps().steps().size(), 3u);
  // The two are the work texture for the camera image and the one between the effects; target was
  // created outside the pool.
  EXPECT_EQ(RenderTexturePool::createdCount(), 2u);
  // Without effects the list is empty; calls outside effects go to the world's list.
  first->enabled(false);
  second->enabled(false);
  camera->Render();
  EXPECT_TRUE(camera->imageEffectSteps().steps().empty());
  EXPECT_TRUE(Graphics::recording().steps().empty());
}

TEST_F(ImageEffectTest, ABlurRecordsItsClampedSettingsAndAStepKeepsTheMaterialAsItWas) {
  auto* object = SceneObject::Create("Camera");
  auto* blur = object->AddComponent<BlurEffect>();
  // 9 and -1 lie outside the accepted ranges and show up in the step as 4 and 0, while blurSize
  // 3.5 passes through unchanged.
  blur->iterations = 9;
  blur->downsample = -1;
  blur->blurSize = 3.5f;
  RenderTexture* a = RenderTexture::Create(8, 8);
  RenderTexture* b = RenderTexture::Create(8, 8);
  CommandBuffer buffer;
  {
    // The scope redirects recording for as long as it lives; the inner braces end it before the
    // steps are read.
    Graphics::RecordingScope scope(buffer);
    blur->Run(a, b);
    Material* material = Material::Create("Unlit/Texture");
    material->SetTexture("_MainTex", a);
    material->color(Color(0, 1, 0, 1));
    Graphics::Blit(a, b, material, 2);
    material->SetTexture("_MainTex", b);  // changed after the blit was recorded
    material->color(Color(1, 0, 0, 1));
  }
  ASSERT_EQ(buffer.steps().size(), 2u);
  const RenderStep& step = buffer.steps()[0];
  EXPECT_EQ(step.kind, Kind::Blur);
  EXPECT_EQ(step.shaderName, "Hidden/FastBlur");
  EXPECT_EQ(step.iterations, 4);
  EXPECT_EQ(step.downsample, 0);
  EXPECT_FLOAT_EQ(step.spread, 3.5f);
  EXPECT_EQ(step.source.get(), a);
  EXPECT_EQ(step.target.get(), b);
  const RenderStep& blit = buffer.steps()[1];
  EXPECT_EQ(blit.pass, 2);
  // The material was left holding b and red, so finding a and green shows that the blit kept the
  // values of its own moment.
  EXPECT_EQ(blit.RecordedTexture("_MainTex"), a);
  EXPECT_EQ(blit.materialColor, Color(0, 1, 0, 1));
  // Executing a buffer into another keeps each step's own record.
  CommandBuffer copy;
  {
    Graphics::RecordingScope scope(copy);
    Graphics::ExecuteCommandBuffer(buffer);
  }
  ASSERT_EQ(copy.steps().size(), 2u);
  EXPECT_EQ(copy.steps()[1].RecordedTexture("_MainTex"), a);
}

TEST_F(ImageEffectTest, DepthTextureModeStartsOffAndIsCopied) {
  auto* a = SceneObject::Create("A")->AddComponent<Camera>();
  auto* b = SceneObject::Create("B")->AddComponent<Camera>();
  EXPECT_EQ(a->depthTextureMode, DepthTextureMode::None);
  // A value other than the default is needed, or the check on b would pass without any copying.
  a->depthTextureMode = DepthTextureMode::Depth;
  b->CopyFrom(*a);
  EXPECT_EQ(b->depthTextureMode, DepthTextureMode::Depth);
}

}  // namespace
}  // namespace engine
