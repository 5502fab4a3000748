/*
 * Steps through `info` by `listIndex`, driven by two signals: the "Complete" event unlocks the
 * button through UserConfirm, and a click runs NextAction, which locks it again through ShowStep
 * while entries remain. Begin subscribes to the event and shows the first entry, while
 * ListenForNextAction wires the click separately and needs `actionButton` to be set. A step is
 * found either directly through `actionObject` or by FindAction, which leaves its result in the
 * shared `newObj`.
 */
#include "interaction/ActionObjectTest.h"

#include <string>

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Quorvanta::InteractionSystem {

namespace {

constexpr const char* kCompleteEvent = "Complete";

// The flag goes up before the state changes, so anything the state change runs already finds the
// step active.
void Activate(ActionObject& step) {
  step.activeAction(true);
  step.state(ActionState::Active);
}

}  // namespace

// `action` is left out because its callback captures the original's `this`; the copy gets a
// listener of its own when Begin runs.
ActionObjectTest::ActionObjectTest(const ActionObjectTest& other)
    : engine::Behaviour(other),
      info(other.info),
      listIndex(other.listIndex),
      newObj(other.newObj),
      actionText(other.actionText),
      actionButton(other.actionButton),
      nextStage(other.nextStage) {}

void ActionObjectTest::OnEnable() {
  Begin();
}

void ActionObjectTest::Start() {
  Begin();
}

void ActionObjectTest::OnDisable() {
  if (action) EventManager::Instance()->StopListening(kCompleteEvent, action);
}

void ActionObjectTest::Begin() {
  // Enabling and starting both set the harness up; one listener is kept either way.
  if (action) EventManager::Instance()->StopListening(kCompleteEvent, action);
  action = engine::Delegate<>(this, [this] { UserConfirm(); });
  EventManager::Instance()->StartListening(kCompleteEvent, action);
  if (info.empty()) return;
  const ActionInfo& first = info.front();
  if (actionText) actionText->text("Step 1: " + first.actionText);
  if (ActionObject* step = first.actionObject.get()) Activate(*step);
  SetCameraPosition(first.cameraPos, first.cameraRot);
}

// Needs `listIndex` to be inside the list, which NextAction ensures. The label counts from one, so
// index 1 shows "Step 2".
void ActionObjectTest::ShowStep() {
  const ActionInfo& entry = info[static_cast<size_t>(listIndex)];
  if (actionText)
    actionText->text("Step " + std::to_string(listIndex + 1) + ": " + entry.actionText);
  if (actionButton) actionButton->interactable(false);
}

void ActionObjectTest::NextAction() {
  const auto count = static_cast<int32_t>(info.size());
  // After the last step `listIndex` equals the count, so with three entries a click at index 3
  // changes nothing.
  if (listIndex >= count || listIndex < 0) return;

  const ActionInfo& current = info[static_cast<size_t>(listIndex)];
  if (!current.actionObject) {
    // A negative `componentId` is taken as 0 here, so -1 without an `actionObject` switches off
    // the first action object on `aObject`.
    newObj = FindAction(current.componentId < 0 ? 0 : current.componentId, current.aObject.get());
    if (newObj) {
      newObj->enabled(false);
      newObj->activeAction(false);
    }
  } else {
    current.actionObject->activeAction(false);
    current.actionObject->state(ActionState::Inactive);
  }

  ++listIndex;
  if (listIndex == count) {
    if (ActionObjectTest* next = nextStage.get()) {
      // The order matters when both stages share the button: clearing it after ListenForNextAction
      // would drop the next stage's click too, and that stage needs its button before it can
      // listen.
      if (actionButton) actionButton->onClick.RemoveAllListeners();
      next->actionButton = next->actionButton ? next->actionButton : actionButton;
      next->ListenForNextAction();
      next->sceneObject()->SetActive(true);
      sceneObject()->SetActive(false);
    }
    return;
  }

  const ActionInfo& entry = info[static_cast<size_t>(listIndex)];
  SetCameraPosition(entry.cameraPos, entry.cameraRot);
  newObj = entry.componentId == -1 ? entry.actionObject.get()
                                   : FindAction(entry.componentId, entry.aObject.get());
  if (ActionObject* step = newObj.get()) {
    // The flag stays down while the object and component are switched on; Activate raises it only
    // afterwards.
    step->activeAction(false);
    if (!step->isActiveAndEnabled() || !step->sceneObject()->activeSelf()) {
      step->sceneObject()->SetActive(true);
      step->enabled(true);
    }
    Activate(*step);
  }
  ShowStep();
}

void ActionObjectTest::ListenForNextAction() {
  if (!actionButton) return;
  actionButton->onClick.AddListener(this, [this] { NextAction(); });
}

void ActionObjectTest::UserConfirm() {
  if (actionButton) actionButton->interactable(true);
}

// Clears `newObj` first so that a failed lookup can't leave the previous step in it. With two
// components, id 2 gives null.
ActionObject* ActionObjectTest::FindAction(int32_t id, engine::SceneObject* obj) {
  newObj = nullptr;
  if (!obj || id < 0) return nullptr;
  const auto steps = obj->GetComponents<ActionObject>();
  if (static_cast<size_t>(id) < steps.size()) newObj = steps[static_cast<size_t>(id)];
  return newObj.get();
}

// Position and angles are written only when they differ, so a camera already in place is left
// untouched.
void ActionObjectTest::SetCameraPosition(const engine::Vector3& pos, const engine::Vector3& rot) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Transform* t = camera->transform();
  if (!(t->position() == pos)) t->position(pos);
  if (!(t->eulerAngles() == rot)) t->eulerAngles(rot);
}

QV_REGISTER_TYPES(ActionObjectTest) {
  engine::RegisterStruct<ActionInfo>("Quorvanta.InteractionSystem.ActionInfo", kSystemModule,
                                     registry)
      .Field("actionText", &ActionInfo::actionText)
      .Field("id", &ActionInfo::id)
      .Field("componentId", &ActionInfo::componentId)
      .Field("actionObject", &ActionInfo::actionObject)
      .Field("aObject", &ActionInfo::aObject)
      .Field("cameraPos", &ActionInfo::cameraPos)
      .Field("cameraRot", &ActionInfo::cameraRot);
  engine::RegisterClass<ActionObjectTest>("Quorvanta.InteractionSystem.ActionObjectTest",
                                          kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("info", &ActionObjectTest::info)
      .Field("listIndex", &ActionObjectTest::listIndex)
      .Field("actionText", &ActionObjectTest::actionText)
      .Field("actionButton", &ActionObjectTest::actionButton)
      .Field("nextStage", &ActionObjectTest::nextStage)
      .Method("NextAction", &ActionObjectTest::NextAction)
      .Method("ListenForNextAction", &ActionObjectTest::ListenForNextAction)
      .Method("UserConfirm", &ActionObjectTest::UserConfirm);
}

}  // namespace Quorvanta::InteractionSystem
