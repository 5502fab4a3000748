/*
 * Walks a harness through its list of steps: each entry sets the text, the camera and the active
 * step, a "Complete" event enables the button, and a click moves on. ListenForNextAction has to be
 * called before events and clicks have an effect. After the last entry the harness hands the
 * shared text and button to its next stage, or stays where it is if there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionObjectTest.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Vector3;

// A step that records the states the harness gives it.
class RecordingStep : public ActionObject {
 public:
  QV_CLONEABLE(RecordingStep)
  std::vector<ActionState> changes;
  // Only records the value and does not call the base version. The tests still read the right
  // value from state(), so the state is stored outside this hook.
  void StateChange(ActionState value) override { changes.push_back(value); }
};

class ActionObjectHarnessTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    auto* cam = engine::SceneObject::Create("Main Camera");
    // The tests give the harness no camera, so it has to find this one by its tag.
    cam->tag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    text = engine::SceneObject::Create("Step text")->AddComponent<engine::Text>();
    button = engine::SceneObject::Create("Next")->AddComponent<engine::Button>();
  }
  RecordingStep* Step(const std::string& name) {
    return engine::SceneObject::Create(name)->AddComponent<RecordingStep>();
  }
  // A harness on an inactive object, filled in, then activated (or left inactive).
  ActionObjectTest* Harness(const std::vector<ActionInfo>& entries, bool activate = true) {
    auto* object = engine::SceneObject::Create("Harness");
    // Activation can run start-up code at once, so the fields are filled in while the object is
    // still inactive.
    object->SetActive(false);
    auto* harness = object->AddComponent<ActionObjectTest>();
    harness->info = entries;
    harness->actionText = text;
    harness->actionButton = button;
    if (activate) object->SetActive(true);
    return harness;
  }
  static ActionInfo Entry(RecordingStep* step, const std::string& words, const Vector3& at) {
    ActionInfo entry;
    entry.actionText = words;
    entry.actionObject = step;
    entry.cameraPos = at;
    // Each entry turns the camera by 90 degrees about y, which differs from a fresh camera and so
    // shows that the rotation was applied.
    entry.cameraRot = Vector3(0, 90, 0);
    return entry;
  }
  EventManager* events = nullptr;
  engine::Camera* camera = nullptr;
  engine::Text* text = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(ActionObjectHarnessTest, OnlyTheCompleteEventEnablesTheButton) {
  RecordingStep* a = Step("A");
  Harness({Entry(a, "Open the panel", {1, 2, 3})})->ListenForNextAction();
  // Switched off by hand so that the enabling by the event can be seen. The near misses differ in
  // case, prefix, a trailing space or an extra letter, so the name has to match exactly.
  button->interactable(false);
  for (const char* other : {"complete", "panelComplete", "Complete ", "Completed"}) {
    events->TriggerEvent(other);
    EXPECT_FALSE(button->interactable()) << other;
  }
  events->TriggerEvent("Complete");
  EXPECT_TRUE(button->interactable());
}

TEST_F(ActionObjectHarnessTest, ThreeEntriesWalkStepByStepThenHandOverToTheNextStage) {
  RecordingStep* a = Step("A");
  RecordingStep* b = Step("B");
  RecordingStep* c = Step("C");
  RecordingStep* d = Step("D");
  RecordingStep* e = Step("E");
  // Created inactive, or it would write to the text and listen to the button that the first stage
  // is still using.
  ActionObjectTest* next =
      Harness({Entry(d, "Test the fuse", {0, 0, 9}), Entry(e, "Close up", {0, 0, 8})}, false);
  ActionObjectTest* harness =
      Harness({Entry(a, "Open the panel", {1, 2, 3}), Entry(b, "Isolate", {4, 5, 6}),
               Entry(c, "Measure", {7, 8, 9})});
  harness->nextStage = next;
  harness->ListenForNextAction();
  engine::Player::Run(1);

  EXPECT_EQ(text->text(), "Step 1: Open the panel");
  EXPECT_TRUE(a->activeAction());
  EXPECT_EQ(a->state(), ActionState::Active);
  EXPECT_EQ(camera->transform()->position(), Vector3(1, 2, 3));

  events->TriggerEvent("Complete");
  button->onClick.Invoke();
  EXPECT_EQ(text->text(), "Step 2: Isolate");
  // The click disables the button again, so a user can't skip a step that is not done.
  EXPECT_FALSE(button->interactable());  // until the next completion
  // The old step is put to rest as the new one starts; two active steps would both take input.
  EXPECT_EQ(a->state(), ActionState::Inactive);
  EXPECT_FALSE(a->activeAction());
  EXPECT_EQ(b->state(), ActionState::Active);
  EXPECT_EQ(b->changes.back(), ActionState::Active);
  EXPECT_EQ(camera->transform()->position(), Vector3(4, 5, 6));
  EXPECT_NEAR(camera->transform()->eulerAngles().y, 90.0f, 1e-3f);

  events->TriggerEvent("Complete");
  button->onClick.Invoke();
  EXPECT_EQ(text->text(), "Step 3: Measure");
  EXPECT_EQ(c->state(), ActionState::Active);

  // The third click hands over: this stage goes, the next one starts at its step 1.
  events->TriggerEvent("Complete");
  button->onClick.Invoke();
  EXPECT_EQ(c->state(), ActionState::Inactive);
  EXPECT_FALSE(harness->sceneObject()->activeSelf());
  EXPECT_TRUE(next->sceneObject()->activeSelf());
  EXPECT_EQ(text->text(), "Step 1: Test the fuse");
  EXPECT_EQ(d->state(), ActionState::Active);

  // The button now drives the next stage only.
  events->TriggerEvent("Complete");
  button->onClick.Invoke();
  EXPECT_EQ(text->text(), "Step 2: Close up");
  EXPECT_EQ(next->listIndex, 1);
  // The index counts from 0 and ends one past the last entry, so 3 means the first stage is used
  // up. It stays at 3 after the click that moved the next stage to 1, which shows that the first
  // stage no longer listens.
  EXPECT_EQ(harness->listIndex, 3);
  EXPECT_EQ(e->state(), ActionState::Active);
  EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, 8));
}

TEST_F(ActionObjectHarnessTest, AfterTheLastEntryWithoutANextStageClicksDoNothing) {
  RecordingStep* a = Step("A");
  RecordingStep* b = Step("B");
  ActionObjectTest* harness = Harness({Entry(a, "One", {}), Entry(b, "Two", {})});
  harness->ListenForNextAction();
  // Invoke is called without a "Complete" before it, so a click by itself moves the list on. The
  // first click goes to index 1, the second to 2, where B is put to rest.
  button->onClick.Invoke();
  button->onClick.Invoke();
  EXPECT_EQ(harness->listIndex, 2);
  EXPECT_EQ(b->state(), ActionState::Inactive);
  const auto changes = b->changes.size();
  // Index 2 equals the number of entries, so this click changes nothing: no new state for B, the
  // same text, and the harness stays active because there is no stage to hand over to.
  button->onClick.Invoke();
  EXPECT_EQ(harness->listIndex, 2);
  EXPECT_EQ(b->changes.size(), changes);
  EXPECT_EQ(text->text(), "Step 2: Two");
  EXPECT_TRUE(harness->sceneObject()->activeSelf());
}

TEST_F(ActionObjectHarnessTest, AnEntryByComponentIndexEnablesThatComponent) {
  RecordingStep* a = Step("A");
  engine::SceneObject* panel = engine::SceneObject::Create("Panel");
  auto* firstOnPanel = panel->AddComponent<RecordingStep>();
  auto* secondOnPanel = panel->AddComponent<RecordingStep>();
  // Both the component and its object are switched off, so the harness has to turn on each of them
  // for the step to run.
  secondOnPanel->enabled(false);
  panel->SetActive(false);
  ActionInfo byIndex;
  byIndex.actionText = "Second";
  // Index 1 is the second step on aObject. The entry names no actionObject, so the step is looked
  // up from these two fields.
  byIndex.componentId = 1;
  byIndex.aObject = panel;
  ActionObjectTest* harness = Harness({Entry(a, "First", {}), byIndex});
  harness->ListenForNextAction();
  button->onClick.Invoke();
  EXPECT_EQ(harness->newObj.get(), secondOnPanel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(secondOnPanel->enabled());
  EXPECT_EQ(secondOnPanel->state(), ActionState::Active);
  // Waking the panel must not start the other step on it.
  EXPECT_EQ(firstOnPanel->state(), ActionState::Inactive);
  // An index beyond the steps on the object gives null.
  EXPECT_EQ(harness->FindAction(5, panel), nullptr);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
