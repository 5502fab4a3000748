/*
 * Builds the small VR world that the VR navigation tests share and steps it on a virtual clock.
 * Each test adds targets with Target, ties them to standing places with Place, and only then calls
 * List, which adds the inspector controller and runs one frame. RunFade lets a started fade play
 * out. Objects that need wiring are kept inactive until their fields are filled, so that no
 * component becomes active half configured.
 */
#pragma once

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrInspectorLocation.h"
#include "navigation/vr/VrRigSetup.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::VR::testing {

// A VR world at 50 frames a second: the rig "VR Rig" at the origin with its head "Main
// Camera" at (0, 1.6, 0), the headset fade, and an inspector list "Targets"; targets and
// standing places are added by the tests. "AudioUpdate" events are counted.
class VrFixture : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::isVR(true);
    engine::Time::UseVirtualClock(0.02);
    engine::SceneObject* fadeObject = engine::SceneObject::Create("Fade");
    fadeMesh = engine::SceneObject::Create("Fade mesh", fadeObject->transform());
    fadeMesh->AddComponent<engine::MeshRenderer>()->sharedMaterial(
        engine::Material::Create("Standard"));
    fadeMesh->SetActive(false);
    // The parent is inactive while the component is added, so FadeObj is already assigned when the
    // object becomes active at the end of this block.
    fadeObject->SetActive(false);
    fade = fadeObject->AddComponent<VrHeadsetFade>();
    fade->FadeObj = fadeMesh;
    fadeObject->SetActive(true);

    rigObject = engine::SceneObject::Create("VR Rig");
    head = engine::SceneObject::Create("Main Camera", rigObject->transform());
    head->transform()->localPosition(engine::Vector3(0.0f, 1.6f, 0.0f));
    rig = rigObject->AddComponent<VrRigSetup>();
    rig->MyCamera = head;
    targets = engine::SceneObject::Create("Targets");
    EventManager::Instance()->StartListening("AudioUpdate",
                                             engine::Delegate<>([this] { ++audioUpdates; }));
  }
  void TearDown() override {
    // The VR flag is static and outlives the fixture, so it is cleared here to keep later tests
    // out of VR mode.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }

  ViewHandling::InspectionTarget* Target(const std::string& name) {
    engine::SceneObject* object = engine::SceneObject::Create(name, targets->transform());
    return object->AddComponent<ViewHandling::InspectionTarget>();
  }
  VrInspectorLocation* Place(const std::string& name, engine::Vector3 at,
                             std::vector<ViewHandling::InspectionTarget*> of) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->transform()->position(at);
    // Name and targets are filled in while the object is inactive; activating it first would let
    // the component start with an empty target list.
    object->SetActive(false);
    auto* place = object->AddComponent<VrInspectorLocation>();
    place->LocationName = name;
    for (auto* target : of)
      place->AssociatedInspectionTargets.emplace_back(target);
    object->SetActive(true);
    return place;
  }
  // Starts the list once the targets are made.
  ViewHandling::InspectorController* List() {
    auto* list = targets->AddComponent<ViewHandling::InspectorController>();
    engine::Player::Run(1);
    return list;
  }
  // Runs until the fade object is hidden again (at most 3 s).
  void RunFade() {
    // The mesh starts hidden, so one frame runs first to let the fade show it; otherwise the
    // condition below could hold at once. The limit of 150 frames at 0.02 s each gives the 3
    // seconds.
    engine::Player::Run(1);
    engine::Player::RunUntil([this] { return !fadeMesh->activeSelf(); }, 150);
  }

  engine::SceneObject* fadeMesh = nullptr;
  VrHeadsetFade* fade = nullptr;
  engine::SceneObject* rigObject = nullptr;
  engine::SceneObject* head = nullptr;
  VrRigSetup* rig = nullptr;
  engine::SceneObject* targets = nullptr;
  int audioUpdates = 0;
};

}  // namespace Quorvanta::VR::testing
