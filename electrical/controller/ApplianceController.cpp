/*
 * Runs a control board as a state machine driven by routines. Init builds the states and, in play,
 * schedules the entry into "ENTRY"; entering a state performs its actions and starts one watcher
 * routine per transition, bundled by group number. Each watcher polls its condition once a frame,
 * and when it holds, the watcher enters the target state and has its group stopped, which keeps
 * the cycle going. Actions and conditions meet in the electrical model and in the board's
 * counters: Perform writes them and IsMet reads them.
 */
#include "electrical/controller/ApplianceController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::Electrical {

namespace {

// The largest integer not above `v`, held within the counter's range (NaN counts as 0).
int32_t FloorToCounter(float v) {
  // NaN would pass through the clamp, and casting it to an integer is undefined, so it is taken
  // out first.
  if (std::isnan(v)) return 0;
  // Done in double because 2147483647 has no exact float and would round up to 2147483648, past
  // the range. Flooring goes downwards: 2.9 gives 2 and -2.5 gives -3.
  const double floored = std::floor(static_cast<double>(v));
  return static_cast<int32_t>(std::clamp(floored,
                                         static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

// --- ControllerStateTransition

ControllerStateTransition::ControllerStateTransition(ControllerStateTransitionDatum& record,
                                                     const std::shared_ptr<ControllerState>& target)
    : grp(record.grp),
      toState(target),
      condition(record.condition),
      propertyName(record.propertyName),
      propertyThreshold(record.propertyThreshold),
      stateName(record.stateName),
      timeLimit(record.timeLimit),
      counterName(record.counterName),
      counterValue(record.counterValue) {
  SystemController* controller = SystemController::Instance();
  if (record._localeGuid.empty()) {
    localeIndex.indices = record.localeIndex;
    const std::shared_ptr<Locale> node = localeIndex.locale();
    // Once the node's GUID is stored in the record, a transition built from that record later
    // takes the GUID branch below and no longer relies on the index path.
    if (node && node->guid != engine::Guid()) {
      localeIndex.guid(node->guid);
      record.LocaleGuid(node->guid);
    }
    locale_ = node;
    return;
  }
  localeIndex._guid = record._localeGuid;
  // The selector already holds the GUID here, so without a controller the lookup is left to
  // locale(), which tries again on each call while no node is held.
  if (controller == nullptr) return;
  const engine::Guid guid = record.LocaleGuid();
  if (auto indices = controller->GetLocaleIndices(guid)) localeIndex.indices = *indices;
  locale_ = controller->GetLocale(localeIndex.indices, guid);
}

std::shared_ptr<Locale> ControllerStateTransition::locale() {
  std::shared_ptr<Locale> node = locale_.lock();
  if (!node) {
    node = localeIndex.locale();
    locale_ = node;
    // The cached property belonged to the node that is gone, so it is dropped and Property()
    // fetches it afresh.
    property_.reset();
  }
  return node;
}

std::shared_ptr<PhysicalProperty> ControllerStateTransition::Property() {
  const std::shared_ptr<Locale> node = locale();
  std::shared_ptr<PhysicalProperty> property = property_.lock();
  // The owner is compared as well, so a cached property is used only while it belongs to the node
  // being watched.
  if (node && (!property || property->locale.lock() != node)) {
    property = node->GetProperty(propertyName);
    property_ = property;
  }
  return node ? property : nullptr;
}

bool ControllerStateTransition::IsMet() {
  using C = ControllerThresholdConditionType;
  switch (condition) {
    case C::propertyValueLess:
    case C::propertyValueGreater:
    case C::propertyValueEqual: {
      const std::shared_ptr<PhysicalProperty> property = Property();
      if (!property) return false;
      const float v = property->GetValue();
      if (condition == C::propertyValueLess) return v < propertyThreshold;
      if (condition == C::propertyValueGreater) return v > propertyThreshold;
      // The smallest positive float: equality in practice.
      return std::fabs(v - propertyThreshold) <= std::numeric_limits<float>::denorm_min();
    }
    case C::stateEntry: {
      const std::shared_ptr<Locale> node = locale();
      return node && node->currentState == stateName;
    }
    case C::stateExit: {
      const std::shared_ptr<Locale> node = locale();
      if (!node) return false;
      // Leaving takes two polls: one that sees the node in the state and a later one that sees it
      // outside. A node never seen in the state does not count as having left it, and once the
      // condition holds the memory is cleared, so the next exit needs a new entry.
      if (node->currentState == stateName) {
        stateEntered = true;
        return false;
      }
      if (!stateEntered) return false;
      stateEntered = false;
      return true;
    }
    case C::timed:
      return false;
    case C::counterValueLess:
    case C::counterValueGreater:
    case C::counterValueEqual: {
      ApplianceController* board = ApplianceController::Instance();
      const std::optional<int32_t> value = board ? board->Counter(counterName) : std::nullopt;
      // A counter that no action has created meets no condition, not even "equal to 0".
      if (!value) return false;
      if (condition == C::counterValueLess) return *value < counterValue;
      if (condition == C::counterValueGreater) return *value > counterValue;
      return *value == counterValue;
    }
  }
  return false;
}

bool ControllerStateTransition::IsMet(float seconds) const {
  return condition == ControllerThresholdConditionType::timed && seconds >= timeLimit;
}

// --- ControllerState

void ControllerState::Init(ApplianceController& board,
                           std::vector<ControllerStateTransitionDatum>& records,
                           const std::vector<ControllerStateEntryAction>& entryActions) {
  transitions.clear();
  for (auto& record : records) {
    const std::shared_ptr<ControllerState> target = board.FindState(record.toState);
    if (!target) continue;
    transitions.push_back(std::make_shared<ControllerStateTransition>(record, target));
  }
  actions = entryActions;
}

void ControllerState::Enter() {
  ApplianceController* board = ApplianceController::Instance();
  if (board == nullptr) return;
  // Iterates over a copy, so the loop stays valid even if the effects of an action change the
  // list.
  for (const auto& action : std::vector<ControllerStateEntryAction>(actions))
    board->Perform(action);
  // Transitions with group numbers 2, 1, 2 give the order 2, 1: group 2 starts first with the
  // first and third transitions, then group 1 with the second.
  std::vector<int32_t> order;
  for (const auto& t : transitions) {
    if (t && std::find(order.begin(), order.end(), t->grp) == order.end()) order.push_back(t->grp);
  }
  const std::shared_ptr<ControllerState> self = shared_from_this();
  for (const int32_t number : order) {
    std::vector<std::shared_ptr<ControllerStateTransition>> group;
    for (const auto& t : transitions) {
      if (t && t->grp == number) group.push_back(t);
    }
    board->AddStateTransitionGroup(self, group);
  }
}

// --- ApplianceController

ApplianceController* ApplianceController::Ensure() {
  if (ApplianceController* existing = Instance()) return existing;
  engine::SceneObject* holder = engine::SceneObject::Create("Appliance Controller");
  holder->hideFlags(engine::HideFlags::DontSave);
  return holder->AddComponent<ApplianceController>();
}

void ApplianceController::Init(std::vector<ControllerStateDatum>& records) {
  // The watchers of the replaced states would drive the model with an old board.
  for (const auto& group : stateTransitionGroups) {
    for (const auto& routine : group->transitions)
      StopRoutine(routine);
  }
  stateTransitionGroups.clear();
  // Cancels a start still waiting out its delay; otherwise a second Init within 0.3 s would enter
  // "ENTRY" twice.
  StopRoutine(begin_);
  states.clear();
  for (const auto& record : records)
    states.push_back(std::make_shared<ControllerState>(record.name, record.cachedEditorPosition));
  // A second pass, because each state looks up its targets by name and drops transitions whose
  // target is not found. With every state already made, one may lead to a later one or to itself.
  for (size_t k = 0; k < records.size(); ++k)
    states[k]->Init(*this, records[k].transitions, records[k].actions);
  if (engine::Application::isPlaying()) begin_ = StartRoutine(BeginAfterDelay());
}

std::shared_ptr<ControllerState> ApplianceController::FindState(
    const std::string& stateName) const {
  for (const auto& state : states) {
    if (state && state->name == stateName) return state;
  }
  return nullptr;
}

std::optional<int32_t> ApplianceController::Counter(const std::string& counterName) const {
  const auto found = counters.find(counterName);
  if (found == counters.end()) return std::nullopt;
  return found->second;
}

engine::Routine ApplianceController::BeginAfterDelay() {
  co_await engine::Wait::Seconds(kStartDelay);
  // The name is looked up only after the delay; a board without such a state stays idle.
  if (const std::shared_ptr<ControllerState> entry = FindState("ENTRY")) entry->Enter();
}

void ApplianceController::AddStateTransitionGroup(
    const std::shared_ptr<ControllerState>& state,
    const std::vector<std::shared_ptr<ControllerStateTransition>>& group) {
  // The empty check also protects the group.front() call below.
  if (!engine::Application::isPlaying() || group.empty()) return;
  auto record = std::make_shared<ControllerStateTransitionGroup>();
  record->parent = state;
  record->grp = group.front()->grp;
  record->startTime = engine::Time::time();
  stateTransitionGroups.push_back(record);
  for (const auto& transition : group)
    record->Add(StartRoutine(Transition(transition, record)));
}

void ApplianceController::StopGroup(const std::shared_ptr<ControllerStateTransitionGroup>& group) {
  std::erase(stateTransitionGroups, group);
  // The routine holds its own shared pointer, so the group and its routine handles outlive the
  // removal from the list until the watchers are stopped.
  StartRoutine(StopGroupAfterDelay(group));
}

// Both pointers are taken by value so that the routine's frame owns them across its waits;
// references could dangle after the first one.
engine::Routine ApplianceController::Transition(
    std::shared_ptr<ControllerStateTransition> transition,
    std::shared_ptr<ControllerStateTransitionGroup> group) {
  // Each watcher measures time from its own start: begun at 12 s with a limit of 5 s, it fires on
  // the first frame at or after 17 s.
  const float start = engine::Time::time();
  while (true) {
    const bool met = transition->condition == ControllerThresholdConditionType::timed
                         ? transition->IsMet(engine::Time::time() - start)
                         : transition->IsMet();
    if (met) {
      if (const std::shared_ptr<ControllerState> target = transition->toState.lock()) {
        // The target is entered before the old group is stopped, so its entry actions run while
        // the sibling watchers are still alive.
        target->Enter();
        StopGroup(group);
        co_return;
      }
    }
    // Conditions are sampled once per frame, so one that holds only between two samples goes
    // unnoticed.
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine ApplianceController::StopGroupAfterDelay(
    std::shared_ptr<ControllerStateTransitionGroup> group) {
  co_await engine::Wait::Seconds(kStopDelay);
  for (const auto& routine : group->transitions)
    StopRoutine(routine);
  std::erase(stateTransitionGroups, group);
}

void ApplianceController::Perform(const ControllerStateEntryAction& action) {
  switch (action.type) {
    case StateEntryActionType::changeLocaleState:
      // An action whose node, or whose property in the case below, cannot be found is skipped
      // without a report.
      if (const std::shared_ptr<Locale> node = action.locale.locale())
        node->TransitionToState(action.toState);
      return;
    case StateEntryActionType::changePropertyValue:
      if (const std::shared_ptr<Locale> node = action.locale.locale()) {
        if (const auto property = node->GetProperty(action.propertyName))
          property->SetValue(action.newValue);
      }
      return;
    case StateEntryActionType::incrementCounter:
      // A counter not yet in the map is created as 0 by the lookup, so a first increment gives 1
      // and a first decrement gives -1.
      counters[action.counterName] += 1;
      return;
    case StateEntryActionType::decrementCounter:
      counters[action.counterName] -= 1;
      return;
    case StateEntryActionType::setCounter:
      counters[action.counterName] = FloorToCounter(action.newValue);
      return;
  }
}

}  // namespace Quorvanta::Electrical
