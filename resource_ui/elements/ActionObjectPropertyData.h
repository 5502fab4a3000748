#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// Goals on action objects that an element waits for: each goal is met when its object
// reaches a state (or finishes, for an empty state name). `onComplete` runs once every
// goal is met. The stored "completed" flag is written on save and never read back.
class ActionObjectPropertyData : public PropertyData,
                                 public std::enable_shared_from_this<ActionObjectPropertyData> {
 public:
  // One goal. It listens on the event bus for "<actionID><expectedStateName>Complete".
  class ActionObjectPropertyDataListElement
      : public std::enable_shared_from_this<ActionObjectPropertyDataListElement> {
   public:
    ActionObjectPropertyDataListElement() = default;
    ActionObjectPropertyDataListElement(std::string actionID_, std::string expectedStateName_)
        : actionID(std::move(actionID_)), expectedStateName(std::move(expectedStateName_)) {}

    // The event the action object raises when the goal is met.
    std::string EventName() const;
    // Starts the object (in the expected state when one is named) and listens for the
    // goal's event once; a goal already met completes at once and does not listen.
    void Initialize();
    // The object with that id exists, has a current state, and it is named `stateName`.
    static bool IsActionInExpectedState(const std::string& stateName, const std::string& id);
    // Marks the goal met and runs its chain.
    void ActionCompleted();
    void TransitionToState() const;
    void Traverse(bool rewind) const;
    void ToggleTrainer(bool trainerOn) const;
    // Drops the goal's event with all its listeners.
    void OnFinish() const;

    std::string actionID;
    // Absent when the stored goal has none; read as empty.
    std::optional<std::string> expectedStateName;
    bool completed = false;
    // Grows with every initialisation of the owning property.
    std::vector<std::function<void()>> onComplete;
  };
  using Goal = ActionObjectPropertyDataListElement;
  using GoalPtr = std::shared_ptr<Goal>;

  // An absent key (the stored form "key": null) and no goals.
  ActionObjectPropertyData() : actionObjects(std::make_shared<std::vector<GoalPtr>>()) {}
  // Keeps that very list; the key is the empty text.
  explicit ActionObjectPropertyData(std::shared_ptr<std::vector<GoalPtr>> goals)
      : PropertyData(""), actionObjects(std::move(goals)), keyPresent(true) {}
  ActionObjectPropertyData(const std::string& actionID, const std::string& expectedStateName);
  // A new property sharing the goal records.
  PropertyDataPtr Clone() const override;

  // Every goal is met (true for none).
  bool completed() const;
  void Initialize();
  void TransitionToExpectedState() const;
  // Runs `onComplete` when every goal is met.
  void OnComplete();
  void OnFinish() const;
  void Traverse(bool rewind) const;
  void ToggleTrainer(bool trainerOn) const;

  std::shared_ptr<std::vector<GoalPtr>> actionObjects;
  std::function<void()> onComplete;
  // False for a property made empty or read with "key": null.
  bool keyPresent = false;
};

}  // namespace Quorvanta::UI::ResourceUI
