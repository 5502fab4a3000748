// The bot's actions of one guide-loop pass: clicks on action objects, probe and placement
// drags, the toolbox, notification answers and card answers.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "automation/bot/BotHandsEmulator.h"
#include "automation/bot/BotHandsState.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "instruments/MeasurementAction.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/MeasurementType.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "interaction/PlacementAction.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::BotHands {

namespace {
using InteractionSystem::ActionObject;
using UI::ResourceUI::ProcedureGuideWindowData;

// Both sides of a caption comparison go through this, so matching ignores letter case. The text is
// taken by value and changed in place.
std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Looks at the object's own components, not at its children. The pointers are plain, so a caller
// that waits between uses must check that the object still exists.
std::vector<engine::Collider*> EnabledColliders(const engine::SceneObject& object) {
  std::vector<engine::Collider*> enabled;
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    if (collider->enabled()) enabled.push_back(collider);
  return enabled;
}

// Throws instead of returning null, so callers can dereference the result at once.
engine::Camera* AimCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) throw BotMissingObjectError("no main camera");
  return camera;
}

// A null action object reads as an empty state, which lets the click code compare states before
// and after without a separate null case.
std::string StateOf(const ActionObject* ao) {
  return ao ? ao->CurrentStateName : std::string();
}

// A direct child named exactly "Text" that has a text component wins over other texts below the
// button. Failing that, the first text found in the hierarchy is taken, and a button without one
// gives an empty label.
std::string LabelOf(const engine::Button* button) {
  const engine::Transform* t = button->transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    const engine::SceneObject* child = t->GetChild(i)->sceneObject();
    if (child->name() != "Text") continue;
    if (const auto* text = child->GetComponent<engine::Text>()) return text->text();
  }
  if (const auto* text = button->sceneObject()->GetComponentInChildren<engine::Text>(true))
    return text->text();
  return std::string();
}

// The view of the first drawn toolbox menu authored as "Toolbox", or null. Drawing one
// switches the bar's own toolbox panel off.
UI::ResourceUI::ResourceBarMenuView* AuthoredToolbox() {
  auto* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  for (const auto& record :
       loader->ListDataOfType(typeid(UI::ResourceUI::ResourceBarToolboxMenuData))) {
    // A matching label alone does not end the search: if the record's element is null or is not a
    // menu view, the cast gives null and the loop goes on to the next record.
    if (record == nullptr || record->label() != "Toolbox") continue;
    if (auto* view =
            dynamic_cast<UI::ResourceUI::ResourceBarMenuView*>(record->resourceElement.get()))
      return view;
  }
  return nullptr;
}

// One option of a toolbox: its caption, where it is and the control a click there means.
struct ToolboxOption {
  std::string caption;
  // Taken when the list is built, so it holds the button's position at that moment.
  engine::Vector3 spot;
  engine::Ref<engine::SceneObject> control;
};
// Lists a toolbox's options; asked once the toolbox is open, as some options draw then.
using ToolboxOptionList = std::function<std::vector<ToolboxOption>()>;

// Opens a toolbox by a click 50 to the right of its position, then clicks every option
// whose caption the card's question names. The clicks go to the controls themselves where
// nothing of the UI is hit at their spots (a play without an event system).
engine::Routine ClickToolbox(engine::Ref<BotHandsLowLevelEmulations> emulations,
                             engine::Ref<engine::SceneObject> toolbox,
                             ToolboxOptionList listOptions) {
  // Leaves without setting an error, so a caller cannot tell this from a click that had no effect.
  if (!emulations || !toolbox) co_return;
  engine::Vector3 spot = toolbox->transform()->position();
  spot.x += 50.0f;
  BotHandsState::s().attemptedClicks.push_back(spot);
  co_await emulations->ClickUIAt(spot, toolbox);
  // The menu gets a second to open before its options are listed. Listing them earlier could miss
  // those that are drawn on opening.
  co_await engine::Wait::Seconds(1.0f);
  // Either object may have been destroyed during the waits, so both references are tested again
  // before use.
  if (!toolbox || !emulations) co_return;
  const std::string question = Lower(BotHandsState::currPGText());
  const std::vector<ToolboxOption> options = listOptions();
  // Matches are collected before the first click, so a menu that changes under the clicks does not
  // disturb the loop over its options.
  std::vector<ToolboxOption> named;
  for (const ToolboxOption& option : options) {
    const std::string label = Lower(option.caption);
    // Captions match as substrings and each match is clicked: the question "take the red probe"
    // picks both "Red" and "Red Probe". The empty test matters because find("") succeeds at 0 and
    // would select an option without a caption.
    if (!label.empty() && question.find(label) != std::string::npos) named.push_back(option);
  }
  for (const ToolboxOption& option : named) {
    if (!emulations) co_return;
    co_await emulations->ClickUIAt(option.spot, option.control);
  }
  co_await engine::Wait::EndOfFrame();
}

// A menu destroyed before the call gives an empty list, which leads to no option clicks. Options
// lacking a text or a button are left out, as they could not be matched or clicked.
std::vector<ToolboxOption> AuthoredToolboxOptions(
    engine::Ref<UI::ResourceUI::ResourceBarMenuView> menu) {
  std::vector<ToolboxOption> options;
  if (!menu) return options;
  for (UI::ResourceUI::ResourceBarMenuOptionView* option : menu->childMenuOptions()) {
    engine::Text* text = option->textPart();
    engine::Button* button = option->buttonPart();
    if (text == nullptr || button == nullptr) continue;
    options.push_back({text->text(), button->transform()->position(),
                       engine::Ref<engine::SceneObject>(button->sceneObject())});
  }
  return options;
}

}  // namespace

// The list has a fixed size and order: 1 centre, 8 corners, 3 edge midpoints, 6 face centres and 3
// more edge midpoints make 21. PerformProbeDrag relies on this when it takes the count once and
// later indexes a freshly built list. For a box from (0,0,0) to (2,2,2) it starts with (1,1,1),
// (2,2,2), (0,0,0). Callers try the spots in this order, so reordering changes which one is
// clicked first.
std::vector<engine::Vector3> BotHandsEmulator::BuildClickPtsList(const engine::Bounds& b) {
  const engine::Vector3 c = b.center;
  const engine::Vector3 M = b.max();
  const engine::Vector3 m = b.min();
  return {c,
          M,
          m,
          {M.x, M.y, m.z},
          {M.x, m.y, M.z},
          {m.x, M.y, M.z},
          {M.x, m.y, m.z},
          {m.x, M.y, m.z},
          {m.x, m.y, M.z},
          {M.x, M.y, c.z},
          {M.x, c.y, M.z},
          {c.x, M.y, M.z},
          {M.x, c.y, c.z},
          {c.x, M.y, c.z},
          {c.x, c.y, M.z},
          {c.x, c.y, m.z},
          {c.x, m.y, c.z},
          {m.x, c.y, c.z},
          {c.x, m.y, m.z},
          {m.x, c.y, m.z},
          {m.x, m.y, c.z}};
}

// A null argument or one that is not a group gives an empty list. Children (a, group{b, c}, d),
// where a to c are measurement actions and d is another kind, give a, b, c in that order.
std::vector<Instruments::MeasurementAction*> BotHandsEmulator::GetAllMAs(ActionObject* group) {
  std::vector<Instruments::MeasurementAction*> found;
  auto* asGroup = dynamic_cast<InteractionSystem::GroupAction*>(group);
  if (asGroup == nullptr) return found;
  for (const auto& childRef : asGroup->ChildActions) {
    ActionObject* child = childRef.get();
    if (child == nullptr) continue;
    // The exact type is compared, so a child of a class derived from one of these types is passed
    // over, unlike the cast of the outer group above, which accepts derived classes.
    const std::type_info& type = typeid(*child);
    if (type == typeid(Instruments::MeasurementGroupAction) ||
        type == typeid(InteractionSystem::GroupAction)) {
      for (const auto& innerRef :
           static_cast<InteractionSystem::GroupAction*>(child)->ChildActions) {
        if (!innerRef) continue;
        // Inner children are looked up through their scene object, so a measurement action counts
        // even when the listed child is a different component on the same object.
        if (auto* ma = innerRef->sceneObject()->GetComponent<Instruments::MeasurementAction>())
          found.push_back(ma);
      }
    } else if (type == typeid(Instruments::MeasurementAction)) {
      found.push_back(static_cast<Instruments::MeasurementAction*>(child));
    }
  }
  return found;
}

// Sends the object to the routine for its action kind. Failure comes back through errorMsg or as
// an exception, so a caller has to look at both.
engine::Routine BotHandsEmulator::DetermineAction(engine::Ref<engine::SceneObject> object) {
  if (!object) {
    errorMsg = "Could not identify an object to click";
    co_return;
  }
  const ActionType kind = BotHandsActionDeterminer::DetermineActionType(object.get());
  // The last record belongs to the step being played. The pointer is used before the first
  // co_await, since a later push into steps could move the records.
  if (BotStepRecord* record = steps.empty() ? nullptr : &steps.back()) {
    record->action = ActionName(kind);
    record->target = object->name();
  }
  switch (kind) {
    case ActionType::ClickToolboxAO:
      co_await PerformToolboxAction();
      break;
    case ActionType::PlacementAction:
      co_await PerformPlacementDrag(object);
      break;
    case ActionType::PlaceProbe:
      co_await PerformProbeDrag(object);
      break;
    // Group, simple, wire and remaining kinds share PerformClickAction, which tells them apart by
    // the kind passed on.
    default:
      co_await PerformClickAction(object, kind);
      break;
  }
}

// Groups are handled by calling this routine again for their parts. Other objects are clicked spot
// by spot until their state changes or they finish. The reference is a by-value parameter, so it
// lives in the coroutine frame across the waits.
engine::Routine BotHandsEmulator::PerformClickAction(engine::Ref<engine::SceneObject> object,
                                                     ActionType kind) {
  co_await engine::Wait::Seconds(0.1f);
  if (!object) throw BotMissingObjectError("the object to click went away");
  ActionObject* own = object->GetComponent<ActionObject>();
  // The state before the first click is what later clicks are measured against, so it must be read
  // before the loop over the spots.
  const std::string before = StateOf(own);
  // Ray hits are accepted by object name, not identity, so another object with the same name also
  // counts as the target.
  std::vector<std::string> acceptable{object->name()};
  std::vector<engine::Ref<engine::SceneObject>> subActions;
  if (kind == ActionType::ClickGA) {
    if (auto* group = object->GetComponent<InteractionSystem::GroupAction>()) {
      for (const auto& child : group->ChildActions)
        if (child) subActions.emplace_back(child->sceneObject());
    }
  } else {
    const auto all = object->GetComponentsInChildren<ActionObject>();
    // Starting at 1 leaves the first entry out of the sub actions, and an empty or one-entry list
    // gives none. ClickFauxGA is the kind that goes on to use this list.
    for (size_t i = 1; i < all.size(); ++i)
      subActions.emplace_back(all[i]->sceneObject());
  }
  if (kind == ActionType::ClickGA || kind == ActionType::ClickFauxGA) {
    for (const auto& sub : subActions) {
      // Clicking an earlier part may have removed a later one; such a part is skipped rather than
      // treated as an error.
      if (!sub) continue;
      // The kind is worked out afresh for the part, so a group inside a group is opened up in the
      // same way.
      co_await PerformClickAction(sub, BotHandsActionDeterminer::DetermineActionType(sub.get()));
      // A nested call reports failure through errorMsg. Stopping here keeps the remaining parts
      // from being clicked after a failure or after the run has ended.
      if (Ended() || !errorMsg.empty()) co_return;
    }
    co_await engine::Wait::EndOfFrame();
    co_return;
  }
  // World positions in the order they will be tried. An object without an enabled collider
  // contributes none here and depends on the additions for its kind below.
  std::vector<engine::Vector3> spots;
  for (engine::Collider* collider : EnabledColliders(*object)) {
    for (const engine::Vector3& spot : BuildClickPtsList(collider->bounds()))
      spots.push_back(spot);
  }
  if (kind == ActionType::ClickSimpleAO) {
    // The renderer's spots go ahead of the collider spots, so the visible shape is tried first.
    // With two enabled colliders the list becomes 21 + 42 = 63 spots.
    if (auto* renderer = object->GetComponent<engine::Renderer>()) {
      const auto front = BuildClickPtsList(renderer->bounds());
      spots.insert(spots.begin(), front.begin(), front.end());
    }
  }
  if (kind == ActionType::ClickWire) {
    std::vector<engine::Transform*> transforms;
    // A wire may be hit on its parts, so their names become acceptable as well. Inserting at the
    // front reverses the order: transforms A, B, C are tried as C, B, A, followed by the collider
    // spots.
    for (engine::Transform* t : object->GetComponentsInChildren<engine::Transform>()) {
      acceptable.push_back(t->sceneObject()->name());
      spots.insert(spots.begin(), t->position());
    }
  }
  for (const engine::Vector3& spot : spots) {
    if (!object) throw BotMissingObjectError("the object to click went away");
    // Projected again for each spot, so a camera that moved after an earlier click is taken into
    // account.
    const engine::Vector3 screen = ToScreen(spot);
    const auto hits = engine::Physics::RaycastAll(AimCamera()->ScreenPointToRay(screen));
    // The closest relevant hit is found by comparing distances, without relying on the order of
    // the hits. The pointer refers into hits and must not outlive this pass of the loop.
    const engine::RaycastHit* nearest = nullptr;
    for (const engine::RaycastHit& hit : hits) {
      engine::Collider* collider = hit.collider();
      if (collider == nullptr) continue;
      const engine::SceneObject* hitObject = collider->sceneObject();
      const bool named =
          std::find(acceptable.begin(), acceptable.end(), hitObject->name()) != acceptable.end();
      // An object with no renderer and an unaccepted name is seen through. With such a collider at
      // distance 1 and the target at 2 the target is nearest; give the one in front a renderer and
      // it blocks the spot.
      if (!named && hitObject->GetComponent<engine::Renderer>() == nullptr) continue;
      if (nearest == nullptr || hit.distance < nearest->distance) nearest = &hit;
    }
    // The spot is skipped when nothing counts as hit or something else is in front, since a click
    // there would land on the wrong object.
    if (nearest == nullptr ||
        std::find(acceptable.begin(), acceptable.end(),
                  nearest->collider()->sceneObject()->name()) == acceptable.end())
      continue;
    co_await emulations->ClickObject(screen);
    BotHandsState::s().attemptedClicks.push_back(screen);
    // The event stores the world spot, while attemptedClicks gets the screen position. Unlike a
    // failed probe drag, a click without effect keeps its event.
    Pend(BotHandsRecorderEvent(EmulationType::SSClick, TakeTime(), BotHandsState::s().currIT.get(),
                               spot, {}, 0, "", 0.0f, ""));
    co_await engine::Wait::Seconds(0.1f);
    // This way out sets neither stepInteractionComplete nor errorMsg.
    if (!object) co_return;  // the click took the object away: it acted
    // The component is fetched again after the click instead of reusing the earlier pointer, which
    // may no longer be valid.
    ActionObject* now = object->GetComponent<ActionObject>();
    // Either a changed state or a finished action counts as success. An object with no
    // ActionObject cannot pass this test and ends in the error below unless the click removes it.
    if (now != nullptr && (StateOf(now) != before || now->isFinished)) {
      BotHandsStepData& d = BotHandsState::s();
      d.stepInteractionComplete = true;
      // AdvanceAONotif tests currAO: while it is null that routine presses the cancel button
      // instead of looking for an answer.
      d.currAO = now;
      d.expectedAOState = BotHandsState::FirstGoalExpectedState();
      co_return;
    }
  }
  // Reached when the spots are used up, whether they were blocked, clicked without effect or
  // absent from the start.
  errorMsg = "Could not click colliders on SceneObject: " + object->name();
}

// Attaches one probe to the first free measurement point that accepts it. It goes through
// colliders, then points, then the 21 spots, so one collider and two free points allow up to 42
// drags. Points already in attachedMANames are skipped, which lets successive calls serve
// successive points.
engine::Routine BotHandsEmulator::PerformProbeDrag(engine::Ref<engine::SceneObject> object) {
  co_await engine::Wait::Seconds(0.25f);
  if (!object) throw BotMissingObjectError("the probe to drag went away");
  // Copied now because the error message and the event need the name after waits in which the
  // object could vanish.
  const std::string name = object->name();
  auto* probe = object->GetComponent<Instruments::Probe>();
  // The probe's place in its tool's list goes into the event together with the tool key: the third
  // probe gives 2. Without a tool, or when the probe is not in the list, it stays 0.
  int32_t probeIndex = 0;
  size_t probesOnTool = 0;
  if (probe != nullptr && probe->tool) {
    const auto all = probe->tool->allProbes();
    probesOnTool = all.size();
    const auto at = std::find(all.begin(), all.end(), probe);
    if (at != all.end()) probeIndex = static_cast<int32_t>(at - all.begin());
  }
  auto card = BotHandsState::currentCard();
  auto tool = card ? card->toolPropertyData() : nullptr;
  const std::string toolKey = tool ? tool->key : std::string();
  for (engine::Collider* collider : EnabledColliders(*object)) {
    // The goal must exist and be exactly one of the two group types. Otherwise no drag is tried
    // and the routine ends with the error at its end.
    ActionObject* goal =
        InteractionSystem::ActionObjectController::FindActionByID(BotHandsState::FirstGoalId());
    if (goal == nullptr) continue;
    const std::type_info& type = typeid(*goal);
    if (type != typeid(Instruments::MeasurementGroupAction) &&
        type != typeid(InteractionSystem::GroupAction))
      continue;
    // Only the number of spots is kept; their positions are worked out again for each attempt.
    const size_t spotCount = BuildClickPtsList(collider->bounds()).size();
    for (Instruments::MeasurementAction* ma : GetAllMAs(goal)) {
      const std::string maName = ma->sceneObject()->name();
      const auto& attached = BotHandsState::s().attachedMANames;
      if (std::find(attached.begin(), attached.end(), maName) != attached.end()) continue;
      // A counted reference in place of the raw pointer, so that the loop can notice the point
      // being destroyed during a drag.
      engine::Ref<Instruments::MeasurementAction> point(ma);
      for (size_t i = 0; i < spotCount; ++i) {
        // Has to come before the collider and the point are used, as the previous attempt waited
        // and either may be gone.
        if (!point || !object) throw BotMissingObjectError("a probe or its point went away");
        // The spots of the probe where it is now: a failed attempt may have moved it.
        const engine::Vector3 spot = BuildClickPtsList(collider->bounds())[i];
        const engine::Vector3 target = point->transform()->position();
        // Queued before the drag so that its time covers the pause since the last input and not
        // the drag itself. An attempt that fails takes it off again.
        Pend(BotHandsRecorderEvent(EmulationType::SSDragProbe, TakeTime(),
                                   BotHandsState::s().currIT.get(), spot, target, probeIndex,
                                   toolKey, 0.0f, name));
        const engine::Vector3 from = ToScreen(spot);
        const engine::Vector3 to = ToScreen(target);
        // Pressed only where the pointer device offers the probe itself: a press on the
        // tool's body in front of it would carry the whole tool away.
        co_await emulations->DragProbeFromTo(from, to, object);
        // The clock restarts after the drag, so the drag's own duration is not counted in the next
        // event's time.
        currTime = engine::Time::time();
        // A refused drag drops its event and moves to the next spot at once, without the wait or
        // an entry in attemptedClicks. The empty test is needed because pop_back on an empty deque
        // is undefined.
        if (emulations->dragRefused()) {
          if (!recorderEvents.empty()) recorderEvents.pop_back();
          continue;
        }
        co_await engine::Wait::Seconds(0.1f);
        BotHandsState::s().attemptedClicks.push_back(from);
        BotHandsState::s().attemptedClicks.push_back(to);
        // Success is read from the point: a probe attached there counts, without a check that it
        // is the one dragged.
        if (point && point->probeAttached) {
          BotHandsState::s().attachedMANames.push_back(maName);
          // A tool with a single probe skips this. For the others the saved name is that of the
          // probe found on the point, while the colliders handled are those of the dragged object.
          if (probesOnTool > 1) {
            BotHandsState::DisableAndSaveProbeColliders(object.get());
            BotHandsState::s().probeNamesAttached.push_back(
                point->probeAttached->sceneObject()->name());
          }
          co_return;
        }
        // A failed drag leaves no event: only drags that attached replay.
        if (!recorderEvents.empty()) recorderEvents.pop_back();
      }
    }
  }
  errorMsg = "Could not drag action to proper place on SceneObject: " + name;
}

// Tries combinations of a target spot in the placement area and a grab spot on the object until
// the placement is finished. One area and one collider allow up to 21 x 21 = 441 drags. Running
// out of combinations ends the routine without setting errorMsg.
engine::Routine BotHandsEmulator::PerformPlacementDrag(engine::Ref<engine::SceneObject> object) {
  if (!object) throw BotMissingObjectError("the object to place went away");
  for (InteractionSystem::PlacementAction* placement :
       object->GetComponents<InteractionSystem::PlacementAction>()) {
    if (!placement->enabled()) continue;
    // Keeps track of the placement across the waits, so its destruction is noticed before
    // isFinished is read.
    engine::Ref<InteractionSystem::PlacementAction> held(placement);
    auto config = placement->grabbableConfiguration;
    InteractionSystem::ActionBounds* bounds = config ? config->externalBounds.get() : nullptr;
    engine::Collider* area =
        bounds ? bounds->sceneObject()->GetComponent<engine::Collider>() : nullptr;
    // A placement with no configuration, no external bounds or no collider on them has no area to
    // aim at and is passed over.
    if (area == nullptr) continue;
    // Target spots are computed once per placement, while grab spots are recomputed for each
    // target and collider, so they follow an object that an earlier drag moved.
    for (const engine::Vector3& target : BuildClickPtsList(area->bounds())) {
      for (engine::Collider* collider : EnabledColliders(*object)) {
        for (const engine::Vector3& grab : BuildClickPtsList(collider->bounds())) {
          // The event stays queued even when the drag does not finish the placement, so a replay
          // goes through the same series of attempts.
          Pend(BotHandsRecorderEvent(EmulationType::SSDragPlace, TakeTime(),
                                     BotHandsState::s().currIT.get(), grab, target, 0, "", 0.0f,
                                     ""));
          co_await emulations->DragFromTo(ToScreen(grab), ToScreen(target), true);
          co_await engine::Wait::Seconds(0.1f);
          currTime = engine::Time::time();
          // Must precede the isFinished test and the next use of the object, both of which would
          // dereference a destroyed one.
          if (!held || !object) throw BotMissingObjectError("the placed object went away");
          if (held->isFinished) co_return;
        }
      }
    }
  }
}

engine::Routine BotHandsEmulator::PerformToolboxAction() {
  // Only an authored toolbox menu is opened: without one the step does not advance and
  // ends with the step timeout, as a toolbox without the named option does.
  UI::ResourceUI::ResourceBarMenuView* authored = AuthoredToolbox();
  if (authored == nullptr) co_return;
  engine::Ref<engine::SceneObject> toolbox(authored->sceneObject());
  // The option lambda captures this reference by value and runs more than a second later; if the
  // menu has gone by then it yields no options.
  const engine::Ref<UI::ResourceUI::ResourceBarMenuView> menu(authored);
  // The option list is bound to a named local: a lambda written inside a co_await
  // expression can be destroyed twice by g++ 12 (see docs/coding-notes.md).
  ToolboxOptionList listOptions = [menu] { return AuthoredToolboxOptions(menu); };
  co_await ClickToolbox(emulations, toolbox, std::move(listOptions));
}

// Answers the open notification with one button: cancel when the guide is unlocked or there is no
// current action object, otherwise the button that best fits the goal. An exact match with the
// expected state comes first, then a label named in the question, then a lone button.
engine::Routine BotHandsEmulator::AdvanceAONotif() {
  auto& bar = ProcedureGuideWindowData::topBar();
  float barHeight = 0.0f;
  // The height is stored with the click event and stays 0 without a bar or its rectangle.
  if (bar && bar->rectTransform()) barHeight = bar->rectTransform()->rect().height;
  auto notification = BotHandsState::GetActiveNotificationWindow();
  auto* view = notification ? notification->notificationView() : nullptr;
  if (view == nullptr) {
    errorMsg = "Expected notification window but could not find it";
    co_return;
  }
  engine::Button* chosen = nullptr;
  if (BotHandsState::IsPGUnlocked() || !BotHandsState::s().currAO) {
    chosen = view->cancelButton.get();
  } else {
    std::vector<engine::Button*> buttons;
    // Null entries are dropped here because the sorting and matching below dereference each
    // button.
    for (const auto& button : view->buttons)
      if (button) buttons.push_back(button.get());
    // Longest label first, so the substring pass prefers the more specific one: for "set it to on
    // hold" it finds "On Hold" before "On". The stable sort keeps the view's order among labels of
    // equal length.
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Button* a, engine::Button* b) {
      return LabelOf(a).size() > LabelOf(b).size();
    });
    const std::string expected = Lower(BotHandsState::FirstGoalExpectedState());
    const std::string question = Lower(BotHandsState::currPGText());
    for (engine::Button* button : buttons) {
      // Keeps the first exact match and ignores later ones.
      if (Lower(LabelOf(button)) == expected) chosen = chosen ? chosen : button;
    }
    for (engine::Button* button : buttons) {
      const std::string label = Lower(LabelOf(button));
      // Takes effect only while nothing is chosen, so an exact match is never replaced. Empty
      // labels are excluded because they would be found in any question.
      if (!chosen && !label.empty() && question.find(label) != std::string::npos) chosen = button;
    }
    // With a single button there is nothing to decide, so it is pressed whatever its label says.
    if (!chosen && buttons.size() == 1) chosen = buttons.front();
    if (!chosen) {
      errorMsg = "Couldn't find which dialog transition box to click with current AO being: " +
                 BotHandsState::FirstGoalId();
      co_return;
    }
  }
  // Null can get here only from the cancel branch, since the other branch has already returned
  // with an error. Nothing is clicked or recorded then.
  if (chosen == nullptr) co_return;
  const engine::Vector3 spot = chosen->transform()->position();
  co_await emulations->ClickUIAt(spot, engine::Ref<engine::SceneObject>(chosen->sceneObject()));
  BotHandsState::s().attemptedClicks.push_back(spot);
  Pend(BotHandsRecorderEvent(EmulationType::UIClick, TakeTime(), BotHandsState::s().currIT.get(),
                             spot, {}, 0, "", barHeight, ""));
}

// Answers the current guide card through its first button, second button or dropdown, depending on
// the index of the correct answer. A dropdown takes two clicks, one to open it and one on the
// option.
engine::Routine BotHandsEmulator::AdvancePGStep() {
  engine::Ref<UI::ResourceUI::ProcedureGuideTopBar> bar = ProcedureGuideWindowData::topBar();
  if (!bar) throw BotMissingObjectError("the guide top bar went away");
  {
    const float limit = engine::Time::time() + TRANSITION_TIMEOUT;
    // The wait also ends when the bar or button is missing or after 60 seconds, so its end does
    // not prove the button usable. That is why the bar and the controls are tested again below.
    auto usable = engine::Wait::Until([bar, limit] {
      const auto* button = bar ? bar->answerButton1() : nullptr;
      return button == nullptr || button->interactable() || engine::Time::time() >= limit;
    });
    co_await usable;
  }
  if (!bar) throw BotMissingObjectError("the guide top bar went away");
  const int32_t index = BotHandsState::CorrectAnswerIndex();
  const auto usable = [](const engine::Selectable* control) {
    return control != nullptr && control->sceneObject()->activeInHierarchy() &&
           control->interactable();
  };
  engine::Vector3 spot{0.0f, 0.0f, 0.0f};
  bool dropdown = false;
  engine::Ref<engine::SceneObject> control;
  auto* dropdownControl = bar->answerDropdown();
  // Index 0 or a negative index goes to button 1 and index 1 to button 2. A higher index, or one
  // whose button is not usable, falls through to the dropdown: index 2 opens it and later picks
  // its third option.
  if (usable(bar->answerButton1()) && index <= 0) {
    control = bar->answerButton1()->sceneObject();
  } else if (usable(bar->answerButton2()) && index == 1) {
    control = bar->answerButton2()->sceneObject();
  } else if (dropdownControl != nullptr && dropdownControl->sceneObject()->activeInHierarchy() &&
             dropdownControl->interactable() && dropdownControl->dropdown) {
    control = dropdownControl->dropdown->sceneObject();
    dropdown = true;
  }
  // Without a usable control the spot stays at the origin, and the click and its event go out with
  // that position and a null control.
  if (control) spot = control->transform()->position();
  co_await emulations->ClickUIAt(spot, control);
  BotHandsState::s().attemptedClicks.push_back(spot);
  // Goes straight into the recorder instead of the pending queue, so it is stored before whatever
  // this pass leaves pending, including the option click below.
  BotHandsRecorder::AddEvent(BotHandsRecorderEvent(EmulationType::PGClick, TakeTime(),
                                                   BotHandsState::s().currIT.get(), spot, {}, 0, "",
                                                   0.0f, ""));
  if (!dropdown) co_return;
  // Gives the list time to open before its options are read.
  co_await engine::Wait::Seconds(0.7f);
  if (!bar || !bar->answerDropdown()) throw BotMissingObjectError("the answer dropdown went away");
  const auto& options = bar->answerDropdown()->dropdownOptions;
  // The index is checked strictly here: -1, which button 1 accepts, raises the exception, as does
  // 3 in a list of three options.
  if (index < 0 || index >= static_cast<int32_t>(options.size()) || !options[index] ||
      !options[index]->button)
    throw std::out_of_range("the dropdown has no option at the correct answer index");
  engine::Ref<engine::SceneObject> option(options[index]->button->sceneObject());
  const engine::Vector3 optionSpot = option->transform()->position();
  co_await emulations->ClickUIAt(optionSpot, option);
  BotHandsState::s().attemptedClicks.push_back(optionSpot);
  // The second event of a dropdown answer. Its time includes the 0.7 second wait, so a replay can
  // keep that gap after the opening click.
  Pend(BotHandsRecorderEvent(EmulationType::PGClick, TakeTime(), BotHandsState::s().currIT.get(),
                             optionSpot, {}, 0, "", 0.0f, ""));
}

engine::Routine BotHandsEmulator::CloseEditorPlayback() {
  // The dialog's affirmative button below the main UI manager gets the events a pointer
  // pressing and a submit would give it, each through its hierarchy.
  engine::SceneObject* target = nullptr;
  // Without a manager or a button at that path the target stays null, no event is sent and the
  // routine just waits one frame.
  if (MainUIManager* main = MainUIManager::Instance()) {
    if (engine::Transform* found =
            main->transform()->Find("Dialog Manager/Dialog/Buttons/Affirmative"))
      target = found->sceneObject();
  }
  if (target != nullptr) {
    const engine::Vector3 at = target->transform()->position();
    engine::PointerEventData data(engine::EventSystem::current());
    data.position = engine::Vector2(at.x, at.y);
    // Equal press and current positions describe a pointer that has not moved since it was
    // pressed.
    data.pressPosition = data.position;
    namespace Events = engine::ExecuteEvents;
    Events::ExecuteHierarchy<engine::IPointerEnterHandler>(target, data,
                                                           &Events::pointerEnterHandler);
    Events::ExecuteHierarchy<engine::IPointerDownHandler>(target, data,
                                                          &Events::pointerDownHandler);
    Events::ExecuteHierarchy<engine::ISelectHandler>(target, data, &Events::selectHandler);
    Events::ExecuteHierarchy<engine::IUpdateSelectedHandler>(target, data,
                                                             &Events::updateSelectedHandler);
    // The submit comes last, after the button has been entered, pressed and selected. No
    // pointer-up or click event is sent.
    Events::ExecuteHierarchy<engine::ISubmitHandler>(target, data, &Events::submitHandler);
  }
  co_await engine::Wait::NextFrame();
}

}  // namespace Quorvanta::BotHands
