/*
 * Checks when a camera tells an object's components that it is about to draw the object: which
 * objects get the call, when it comes, how often with several cameras, and what happens when a
 * call destroys an object or throws. Each test sets up cameras and watched objects, renders
 * through Camera::Render or a screen capture, and then reads the watchers' counters. The render
 * hook is shared by every camera, so a test that swaps it depends on TearDown to put the
 * renderer's own back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/WillRenderObject.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/engine/core/EngineTest.h"

namespace engine {
namespace {

// Counts its calls; may run an action inside the call.
class RenderWatcher : public Behaviour, public IWillRenderObject {
 public:
  QV_CLONEABLE(RenderWatcher)
  RenderWatcher() = default;
  // Copies only the bases: a clone starts with a count of zero and no action, whatever the watcher
  // it came from has seen.
  RenderWatcher(const RenderWatcher& other) : Behaviour(other), IWillRenderObject(other) {}

  int calls = 0;
  std::function<void()> during;

  void OnWillRenderObject() override {
    // Counted before the action runs, so a call that throws still shows in the count.
    ++calls;
    if (during) during();
  }
};

class WillRenderObjectTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(64, 48);
  }
  void TearDown() override {
    // Back to the renderer's own hook, in case a test replaced it.
    Camera::SetRenderHook([](Camera& camera) {
      // Looked up at each render, not captured once, so the hook also works when there is no
      // renderer: it then returns false.
      gl::GlRenderer* renderer = gl::GlRenderer::Instance();
      return renderer != nullptr && renderer->RenderCamera(camera);
    });
    Screen::Reset();
    EngineTest::TearDown();
  }

  static Camera* MakeCamera(const std::string& name) {
    return SceneObject::Create(name)->AddComponent<Camera>();
  }
  static RenderWatcher* Watched(const std::string& name, bool withRenderer = true) {
    SceneObject* object = SceneObject::Create(name);
    // Straight ahead of a camera left where MakeCamera created it.
    object->transform()->position(Vector3(0, 0, 5));
    if (withRenderer) object->AddComponent<MeshRenderer>();
    return object->AddComponent<RenderWatcher>();
  }
};

TEST_F(WillRenderObjectTest, OnlyObjectsTheCameraDrawsAreCalled) {
  struct Case {
    std::string name;
    std::function<void(RenderWatcher&, Camera&)> arrange;
    int calls;
  };
  // The first case changes nothing and must give one call; each later case changes a single
  // condition and must give none.
  const std::vector<Case> cases = {
      {"drawn", [](RenderWatcher&, Camera&) {}, 1},
      {"renderer disabled",
       [](RenderWatcher& w, Camera&) { w.GetComponent<MeshRenderer>()->enabled(false); }, 0},
      {"watcher disabled", [](RenderWatcher& w, Camera&) { w.enabled(false); }, 0},
      {"object inactive", [](RenderWatcher& w, Camera&) { w.sceneObject()->SetActive(false); }, 0},
      {"layer not drawn",
       [](RenderWatcher& w, Camera& c) {
         // Bit n of the mask stands for layer n: ~(1 << 5) clears bit 5 alone, so the camera
         // leaves out just this object's layer.
         w.sceneObject()->layer(5);
         c.cullingMask = ~(1 << 5);
       },
       0},
  };
  for (const Case& c : cases) {
    Camera* camera = MakeCamera("Camera " + c.name);
    RenderWatcher* watcher = Watched(c.name);
    c.arrange(*watcher, *camera);
    camera->Render();
    EXPECT_EQ(watcher->calls, c.calls) << c.name;
    Object::DestroyImmediate(camera->sceneObject());
    Object::DestroyImmediate(watcher->sceneObject());
  }
  RenderWatcher* bare = Watched("no renderer", false);
  MakeCamera("Camera")->Render();
  EXPECT_EQ(bare->calls, 0) << "an object without a renderer is never drawn";
}

TEST_F(WillRenderObjectTest, TheCallComesBeforeTheRendererDraws) {
  RenderWatcher* watcher = Watched("Watched");
  std::vector<int> seenByRenderer;
  // The hook holds references to this test's locals, so it must not outlive the test. It draws
  // nothing and only notes the count at the moment drawing would start.
  Camera::SetRenderHook([&](Camera&) {
    seenByRenderer.push_back(watcher->calls);
    return false;
  });
  Camera* camera = MakeCamera("Camera");
  camera->Render();
  camera->Render();
  // Were the call made after the hook, the list would be 0, 1.
  EXPECT_EQ(seenByRenderer, (std::vector<int>{1, 2}));
  EXPECT_EQ(watcher->calls, 2);
}

TEST_F(WillRenderObjectTest, AScreenPictureCallsOncePerCameraThatDrawsTheObject) {
  Camera* screenCamera = MakeCamera("Screen camera");
  Camera* textureCamera = MakeCamera("Texture camera");
  textureCamera->targetTexture = RenderTexture::Create(16, 16);
  textureCamera->cullingMask = 1 << 0;
  RenderWatcher* both = Watched("Both");
  RenderWatcher* screenOnly = Watched("Screen only");
  screenOnly->sceneObject()->layer(3);
  ScreenCapture::CaptureScreenshotAsRaster();
  // Both stays on layer 0, which each camera draws, so it gets 1 + 1 calls. Screen only is on
  // layer 3, outside the texture camera's mask of layer 0 alone.
  EXPECT_EQ(both->calls, 2);
  EXPECT_EQ(screenOnly->calls, 1);
  (void)screenCamera;
}

TEST_F(WillRenderObjectTest, AWatcherDestroyedByAnEarlierCallIsSkipped) {
  RenderWatcher* first = Watched("First");
  RenderWatcher* second = Watched("Second");
  RenderWatcher* third = Watched("Third");
  // This tests the skip only if First is called before Second, so the order in which the watchers
  // are made matters.
  first->during = [second] { Object::DestroyImmediate(second->sceneObject()); };
  third->during = [] { throw std::runtime_error("broken watcher"); };
  MakeCamera("Camera")->Render();
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(third->calls, 1) << "a throwing call is logged, not passed on";
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "broken watcher"));
  MakeCamera("Second camera")->Render();
  EXPECT_EQ(first->calls, 2);
}

}  // namespace
}  // namespace engine
