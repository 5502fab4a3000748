#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"
#include "navigation/InspectionController.h"

namespace Quorvanta::InteractionSystem {
namespace {

// A clickable point: its own snap point, with a collider.
class Point : public engine::Behaviour, public IInteractable {
 public:
  QV_CLONEABLE(Point)

  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override { return {}; }
  const ArgsList& GetInteractionArgs() const override { return args; }
  std::string DeviceSnapFilter() const override { return {}; }
  const SnapPoints* DeviceSnapPoints() const override { return &points; }
  bool Highlight(InteractionDevice*, bool) override { return false; }
  std::shared_ptr<InteractionConfiguration> GetInteractionConfiguration() const override {
    return nullptr;
  }
  bool IsInteractable() const override { return true; }
  void BeginInteract(InteractionDevice*) override {}
  void UpdateInteract(InteractionDevice*, int32_t, float) override {}
  void EndInteract(InteractionDevice*, int32_t) override {}

  ArgsList args;
  SnapPoints points;
};

// A camera at the origin looking along +z at 1,000 registered points of the empty filter
// on a grid 10 m away, among 1,000 more colliders (walls and boxes) behind and around them.
class PointScene {
 public:
  PointScene() {
    engine::Engine::Reset();
    engine::Screen::SetResolution(1280, 720);
    Json::JsonLoaderObject::finishedLoading() = true;
    engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
    eye->tag("MainCamera");
    camera = eye->AddComponent<engine::Camera>();
    engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
    for (int i = 0; i < 1000; ++i) {
      engine::SceneObject* object = engine::SceneObject::Create("Point");
      object->transform()->position(engine::Vector3(-10.0f + 0.5f * static_cast<float>(i % 40),
                                                    -6.0f + 0.5f * static_cast<float>(i / 40),
                                                    10.0f));
      object->AddComponent<engine::BoxCollider>()->size = engine::Vector3(0.2f, 0.2f, 0.2f);
      auto* point = object->AddComponent<Point>();
      point->points = {engine::Ref<engine::Transform>(object->transform())};
      InteractionManager::RegisterInteraction(point);
    }
    engine::Random random(7);
    for (int i = 0; i < 1000; ++i) {
      engine::SceneObject* wall = engine::SceneObject::Create("Wall");
      wall->transform()->position(engine::Vector3(
          random.Range(-30.0f, 30.0f), random.Range(-10.0f, 10.0f), random.Range(12.0f, 60.0f)));
      wall->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1.0f, 1.0f, 1.0f);
    }
    engine::Player::Run(2);
    MouseWrapper::playbackTesting() = true;
    MouseWrapper::mousePressure() = 0.0f;
    device = std::make_unique<MouseDevice>(camera);
  }

  engine::Camera* camera = nullptr;
  std::unique_ptr<MouseDevice> device;
};

// One device frame in Search: the pick ray, the screen distance of every registered point
// (with a sight test for those within reach), then the see-through ray. Arg 0: the pointer
// between points, so that the device snaps (and is put back to Search); arg 1: the pointer
// below the grid, where nothing is in reach.
void BM_DeviceSearchFrame(benchmark::State& state) {
  PointScene scene;
  const engine::Vector3 target = state.range(0) == 0 ? engine::Vector3(0.25f, 0.25f, 10.0f)
                                                     : engine::Vector3(0.0f, -5.5f, 10.0f);
  MouseWrapper::mousePosition() = scene.camera->WorldToScreenPoint(target);
  MouseDevice& device = *scene.device;
  int snapped = 0;
  for (auto _ : state) {
    device.state = InteractionDevice::State::Search;
    device.snaps.clear();
    device.Update();
    snapped += device.GetState() == InteractionDevice::State::Snapped ? 1 : 0;
  }
  state.counters["snapped"] =
      benchmark::Counter(static_cast<double>(snapped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeviceSearchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::InteractionSystem
