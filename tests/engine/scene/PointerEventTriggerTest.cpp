// Pointer events of a scene object, read from a scene document and raised by the event
// system through the camera's physics raycaster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/PointerEventTrigger.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/PhysicsRaycaster.h"
#include "tests/core/format/scene/SceneTest.h"

namespace scenetest {
namespace {

using engine::ListenerMode;
using engine::SceneObject;
using engine::StoredCall;
using engine::Vector3;

// Keeps the texts its stored calls pass, in order.
class PointerLog : public engine::Behaviour {
 public:
  // The receiver is found by type after loading, and its method by name, so both also need the
  // registration at the end of the file.
  QV_CLONEABLE(PointerLog)
  std::vector<std::string> texts;
  void Note(std::string text) { texts.push_back(std::move(text)); }
};

// Builds a call the way a scene stores it: the method is given by name, and String mode makes
// `stringArgument` the value passed to it.
StoredCall Say(engine::Object* target, std::string text) {
  StoredCall call;
  call.target = target;
  call.methodName = "Note";
  call.mode = ListenerMode::String;
  call.stringArgument = std::move(text);
  return call;
}

class PointerEventTriggerTest : public SceneTest {
 protected:
  // A pad 2 m ahead of the camera whose trigger tells a receiver of each event; written and
  // read back as a scene, as a bundled scene carries it.
  void SetUp() override {
    SceneTest::SetUp();
    SceneObject* pad = SceneObject::Create("Pad");
    pad->transform()->position(Vector3(0.0f, 0.0f, 2.0f));
    // One unit wide around x = 0, the pad reaches from -0.5 to 0.5. A pointer at x = 0.3 hits it
    // and one at 3.0 misses.
    pad->AddComponent<engine::BoxCollider>()->size = Vector3(1.0f, 1.0f, 0.1f);
    SceneObject* listener = SceneObject::Create("Listener");
    auto* receiver = listener->AddComponent<PointerLog>();
    auto* trigger = pad->AddComponent<engine::PointerEventTrigger>();
    trigger->pointerDown.AddStoredCall(Say(receiver, "down"));
    trigger->drag.AddStoredCall(Say(receiver, "drag"));
    trigger->pointerUp.AddStoredCall(Say(receiver, "up"));
    // Both objects go into one document because the trigger on the pad refers to a component on
    // the listener.
    const std::string text = SD::SerializeObjects({listener, pad}, "pointer events");
    // The reset removes the objects just written, so what is found later can only come from the
    // text. `pad`, `listener`, `receiver` and `trigger` must not be used after this point.
    engine::Engine::Reset();
    ResetSceneState();
    ASSERT_TRUE(SD::DeserializeScene(text, /*loadAsync=*/false));
    for (SceneObject* o : engine::FindObjectsOfType<SceneObject>(true)) {
      if (o->name() == "Listener") heard = o->GetComponent<PointerLog>();
    }
    // A fatal failure in `SetUp` keeps the test body from running, so the tests use `heard`
    // without checking it.
    ASSERT_NE(heard, nullptr);
    // The camera and event system are made after the load, since the reset would have removed
    // them.
    SceneObject* eye = SceneObject::Create("Eye");
    camera = eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::PhysicsRaycaster>();
    engine::UIFactory::CreateEventSystem();
    engine::Player::Run(1);
  }

  // Moves to the start with the button up, presses, moves in three steps and releases. Each change
  // gets its own player run, so that no two input changes fall together.
  void Drag(const Vector3& from, const Vector3& to) {
    engine::InputState& input = engine::Input::state();
    const Vector3 a = camera->WorldToScreenPoint(from);
    const Vector3 b = camera->WorldToScreenPoint(to);
    input.SetMousePosition(Vector3(a.x, a.y, 0.0f));
    engine::Player::Run(1);
    input.SetMouseButton(0, true);
    engine::Player::Run(1);
    for (int i = 1; i <= 3; ++i) {
      // Steps evenly on the screen from a to b: i = 1, 2, 3 gives 1/3, 2/3 and exactly b. For a
      // drag from x = -0.3 to 0.3 the pointer passes -0.1 and 0.1.
      const Vector3 at = a + (b - a) * (static_cast<float>(i) / 3.0f);
      input.SetMousePosition(Vector3(at.x, at.y, 0.0f));
      engine::Player::Run(1);
    }
    input.SetMouseButton(0, false);
    engine::Player::Run(1);
  }

  engine::Camera* camera = nullptr;
  PointerLog* heard = nullptr;
};

TEST_F(PointerEventTriggerTest, APressDragAndReleaseOnTheObjectRunItsStoredCalls) {
  Drag(Vector3(-0.3f, 0.0f, 2.0f), Vector3(0.3f, 0.0f, 2.0f));
  // At least one drag is required but no exact number, so the test does not depend on how moves
  // are turned into events.
  ASSERT_GE(heard->texts.size(), 3u);
  EXPECT_EQ(heard->texts.front(), "down");
  EXPECT_EQ(heard->texts.back(), "up");
  for (size_t i = 1; i + 1 < heard->texts.size(); ++i)
    EXPECT_EQ(heard->texts[i], "drag") << i;
}

TEST_F(PointerEventTriggerTest, APressBesideTheObjectRaisesNothing) {
  Drag(Vector3(3.0f, 0.0f, 2.0f), Vector3(3.5f, 0.0f, 2.0f));
  EXPECT_TRUE(heard->texts.empty());
}

}  // namespace
}  // namespace scenetest

// Gives the document a type name for PointerLog and lets the stored calls reach `Note` by its
// name.
QV_REGISTER_TYPES(PointerEventTriggerTestTypes) {
  engine::RegisterClass<scenetest::PointerLog>("Tests.PointerLog", "Tests", registry)
      .Base<engine::Behaviour>()
      .Method("Note", &scenetest::PointerLog::Note);
}
