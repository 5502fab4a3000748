/*
 * Places walls on named layers across the line from a sound to its listener and checks the volume
 * the spatializer leaves on the audio source; a second fixture checks that an inspection click
 * swaps objects and undoes the swap later. The audio tests create walls, trigger "AudioUpdate" to
 * ask for a new measurement, and run frames so the volume can settle before it is read. The click
 * test calls the component directly and dispatches "InspectionExited" through the event
 * controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/EventManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "navigation/inspection/InspectOnClick.h"
#include "navigation/inspection/SimpleAudioSpatializer.h"
#include "tests/navigation/inspection/InspectionTestSupport.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// A sound at (0, 1, 5) heard by the fixture's rig at (0, 1, -5); walls across the line
// between them.
class SimpleAudioSpatializerTest : public InspectionFixture {
 protected:
  void SetUp() override {
    InspectionFixture::SetUp();
    SceneObject* blower = SceneObject::Create("Blower");
    blower->transform()->position(Vector3(0.0f, 1.0f, 5.0f));
    source = blower->AddComponent<engine::AudioSource>();
    // Set before the spatializer is added and before a frame runs, so 0.8 is the start volume that
    // later factors multiply.
    source->volume = 0.8f;
    sound = blower->AddComponent<SimpleAudioSpatializer>();
  }
  SceneObject* Wall(const std::string& layer, float z) {
    SceneObject* wall = SceneObject::Create("Wall " + std::to_string(z));
    wall->layer(engine::Layers::NameToLayer(layer));
    wall->transform()->position(Vector3(0.0f, 1.0f, z));
    wall->AddComponent<engine::BoxCollider>()->size = Vector3(4.0f, 4.0f, 0.1f);
    return wall;
  }
  engine::AudioSource* source = nullptr;
  SimpleAudioSpatializer* sound = nullptr;
};

TEST_F(SimpleAudioSpatializerTest, EachAttenuatingWallHalvesTheStartVolumeUpToFive) {
  struct Case {
    int walls;
    float factor;
  };
  Player::Run(1);
  // Three walls give 0.5 * 0.5 * 0.5 = 0.125 and a volume of 0.1; seven count as five, 0.03125,
  // and give 0.025. The cases share one source, so they also show that the factor applies to the
  // start volume and not to the level the previous case left.
  for (const Case& c : {Case{0, 1.0f}, Case{1, 0.5f}, Case{3, 0.125f}, Case{7, 0.03125f}}) {
    std::vector<SceneObject*> walls;
    // Even seven walls, at z -4 to 2, stay between the listener at -5 and the source at 5.
    for (int i = 0; i < c.walls; ++i)
      walls.push_back(Wall("AudioAttenuate", -4.0f + static_cast<float>(i)));
    EventManager::Instance()->TriggerEvent("AudioUpdate");
    Player::Run(30);
    EXPECT_NEAR(source->volume, 0.8f * c.factor, 1e-4f) << c.walls << " walls";
    for (SceneObject* wall : walls)
      engine::Object::DestroyImmediate(wall);
  }
}

TEST_F(SimpleAudioSpatializerTest, AnOccludingWallSilencesAtOnce) {
  Player::Run(1);
  Wall("AudioOcclude", 2.0f);
  Player::Run(1);
  // No frame runs between the event and the check, so the silence has to be set while the event is
  // handled, without a fade.
  EventManager::Instance()->TriggerEvent("AudioUpdate");
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

TEST_F(SimpleAudioSpatializerTest, ASourceAtTheListenersPositionKeepsItsVolume) {
  Wall("AudioOcclude", 0.0f);
  Player::Run(1);
  rig->transform()->position(sound->transform()->position());
  // Differs from the start volume of 0.8, so a spatializer that restored its start volume here
  // would be noticed too.
  source->volume = 0.6f;
  EventManager::Instance()->TriggerEvent("AudioUpdate");
  Player::Run(30);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
}

TEST_F(SimpleAudioSpatializerTest, TheListenerEndsWithTheComponent) {
  Player::Run(1);
  // Only the component goes; its object and audio source stay, so the volume can still be read
  // after the event.
  engine::Object::DestroyImmediate(sound);
  Wall("AudioOcclude", 0.0f);
  Player::Run(1);
  EventManager::Instance()->TriggerEvent("AudioUpdate");
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
}

class InspectOnClickTest : public engine::testing::EngineTest {};

TEST_F(InspectOnClickTest, ManyClicksAddOneUndoThatEndsWithTheComponent) {
  SceneObject* shown = SceneObject::Create("Label");
  shown->SetActive(false);
  SceneObject* hidden = SceneObject::Create("Cover");
  auto* click = SceneObject::Create("Panel")->AddComponent<InspectOnClick>();
  click->enableObjs = {shown};
  click->disableObjs = {hidden};
  int undos = 0;
  Utilities::EventController::Instance()->Subscribe("InspectionExited",
                                                    engine::Delegate<>([&undos] { ++undos; }));
  for (int i = 0; i < 3; ++i)
    click->inspectActive();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());

  Utilities::EventController::Instance()->Dispatch("InspectionExited");
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  // The test's own listener and one of the component, however many clicks.
  ASSERT_EQ(Utilities::EventController::Instance()->zeroArgEvents.size(), 1u);
  EXPECT_EQ(Utilities::EventController::Instance()->zeroArgEvents[0]->listenerCount(), 2u);

  // Clicking again leaves something to undo. The label staying active proves the destroyed
  // component no longer listens, while the count of 2 proves the second dispatch was delivered.
  click->inspectActive();
  engine::Object::DestroyImmediate(click);
  Utilities::EventController::Instance()->Dispatch("InspectionExited");
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(undos, 2);
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
