/*
 * Builds the small scene that the inspection tests share and opens the camera's inner state to
 * them. SetUp creates the rig, the camera and one target, listens to the event buses and then runs
 * a frame, so a test begins with started components. Tests add further targets through the same
 * helper, which registers them with the camera, and read the results from the fixture's fields.
 */
#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::ViewHandling::testing {

// The camera with its inner state in reach of the tests.
class TestCamera : public InspectionController {
 public:
  // The using lines only widen access and change no behaviour. A name listed here must be at least
  // protected in InspectionController, or this class won't compile.
  QV_CLONEABLE(TestCamera)
  using InspectionController::_cachedInitRotation;
  using InspectionController::_orbitActive;
  using InspectionController::_validGrab;
  using InspectionController::_zoom;
  using InspectionController::ApplyZoom;
  using InspectionController::Pan;
  using InspectionController::panDisplacement;
  using InspectionController::Start;
  using InspectionController::UpdateLimits;
  using InspectionController::useDynamicLimits;
  using InspectionController::xMax;
  using InspectionController::xMin;
  using InspectionController::yMax;
  using InspectionController::yMin;
  using InspectionController::zMax;
  using InspectionController::zMin;
  bool touchInput() const { return UseTouchInput; }
};

// A walking rig "Inspector" (camera controller, capsule, child "Camera") at (0, 1, -5)
// and a target "Furnace" at the origin with a box collider; started, and the camera
// events of the bus written into `events`.
class InspectionFixture : public engine::testing::EngineTest {
 protected:
  // The order matters: the camera must exist before Target is called, or the target would not be
  // registered with it, and the listeners are in place before the first frame so that they hear
  // events from it.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    rig = engine::SceneObject::Create("Inspector");
    rig->transform()->position(engine::Vector3(0.0f, 1.0f, -5.0f));
    capsule = rig->AddComponent<engine::CharacterController>();
    camera = rig->AddComponent<TestCamera>();
    // Created as the rig's first child; tests fetch the camera through GetChild(0).
    engine::SceneObject* eye = engine::SceneObject::Create("Camera", rig->transform());
    eye->tag("MainCamera");
    eye->AddComponent<engine::Camera>();
    target = Target("Furnace", engine::Vector3(0.0f, 0.0f, 0.0f));
    for (const char* name : {"InspectionStarted", "InspectionExited"}) {
      const std::string copy = name;
      // The handlers keep a pointer to the fixture, so they must not be called after it is
      // destroyed.
      Utilities::EventController::Instance()->Subscribe(
          name, engine::Delegate<>([this, copy] { events.push_back(copy); }));
    }
    EventManager::Instance()->StartListening("AudioUpdate",
                                             engine::Delegate<>([this] { ++audioUpdates; }));
    engine::Player::Run(1);
  }
  // Undoes SetUp in reverse, so keys or buttons that a test left pressed don't carry over into the
  // next one.
  void TearDown() override {
    engine::Input::Reset();
    EngineTest::TearDown();
  }
  InspectionTarget* Target(const std::string& name, engine::Vector3 at) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->transform()->position(at);
    object->AddComponent<engine::BoxCollider>();
    auto* made = object->AddComponent<InspectionTarget>();
    // A short flight keeps the waits small, and the start distance of 2 lies inside the allowed
    // range of 1 to 4.
    made->TransitionTime = 0.1f;
    made->StartDistance = 2.0f;
    made->MinDistance = 1.0f;
    made->MaxDistance = 4.0f;
    // The camera pointer is null until SetUp has made the rig; a target created earlier is
    // returned unregistered.
    if (camera != nullptr) camera->RegisterTarget(made);
    return made;
  }
  // Flies to the target and runs until the fly-in has ended.
  void Inspect(InspectionTarget* chosen) {
    camera->InspectorObject(chosen);
    engine::Player::RunUntil([this] { return camera->_orbitActive; }, 120);
  }

  engine::SceneObject* rig = nullptr;
  engine::CharacterController* capsule = nullptr;
  TestCamera* camera = nullptr;
  InspectionTarget* target = nullptr;
  // Kept in order of arrival, so a test can check which event came first.
  std::vector<std::string> events;
  int audioUpdates = 0;
};

}  // namespace Quorvanta::ViewHandling::testing
