/*
 * Shared helpers for the interaction tests, covering both sides of the exchange between device and
 * interactable. FakeInteractable stands in for the object, so a device can be judged by what it
 * calls; ScriptedDevice stands in for the device, so a real Interaction can be driven by hand.
 * InteractionTest builds on the latter: Make creates the object, AddState fills its states, and
 * Watch, called once the states are added, logs entries and exits in events.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "interaction/IInteractable.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {

using Condition = StateTransitionCondition;

// An interactable that records what the device tells it.
class FakeInteractable : public engine::Behaviour, public IInteractable {
 public:
  QV_CLONEABLE(FakeInteractable)

  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override { return {}; }
  const ArgsList& GetInteractionArgs() const override { return args; }
  std::string DeviceSnapFilter() const override { return filter; }
  const SnapPoints* DeviceSnapPoints() const override { return &points; }
  bool Highlight(InteractionDevice*, bool on) override {
    calls.push_back(on ? "highlight" : "unhighlight");
    return true;
  }
  std::shared_ptr<InteractionConfiguration> GetInteractionConfiguration() const override {
    return config;
  }
  bool IsInteractable() const override { return true; }
  void BeginInteract(InteractionDevice*) override { calls.push_back("begin"); }
  // Kept out of calls, so the log does not grow with the number of updates; only the latest values
  // are stored.
  void UpdateInteract(InteractionDevice*, int32_t index, float completion) override {
    lastIndex = index;
    lastCompletion = completion;
  }
  void EndInteract(InteractionDevice*, int32_t success) override {
    calls.push_back("end " + std::to_string(success));
  }

  template <class A = InteractionArgs>
  A& Offer(Condition type) {
    auto record = std::make_shared<A>();
    record->type = type;
    args.push_back(record);
    // The record is owned by args, so the reference stays usable after the return and the test can
    // fill in further fields.
    return *record;
  }

  ArgsList args;
  std::shared_ptr<InteractionConfiguration> config;
  std::string filter;
  SnapPoints points;
  std::vector<std::string> calls;
  // Differs from a transition index and from the -1 used for no success, so it shows that no
  // update has arrived.
  int32_t lastIndex = -2;
  float lastCompletion = -1.0f;
};

// A device driven by the test: it only records what the interactables ask of it.
class ScriptedDevice : public InteractionDevice {};

// Builds interactables with states given as (name, transitions).
class InteractionTest : public engine::testing::EngineTest {
 protected:
  template <class T = Interaction>
  T* Make(const std::string& name = "Door") {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    // The collider goes on first, so it is already there when T is added.
    object->AddComponent<engine::BoxCollider>();
    return object->AddComponent<T>();
  }

  static std::shared_ptr<InteractionState> AddState(
      Interaction* interaction, const std::string& name,
      std::vector<InteractionStateTransition> transitions = {}) {
    auto state = std::make_shared<InteractionState>(name);
    state->Transitions = std::move(transitions);
    // Appending keeps the order of the calls, which matters when two states share a name: the
    // first one is used.
    interaction->states.push_back(state);
    return state;
  }

  // The states entered and left, as "+Name" and "-Name".
  void Watch(Interaction* interaction) {
    for (const auto& state : interaction->states) {
      // The name is copied into the listeners, which run later. They also hold this, so the
      // fixture must be alive whenever they run.
      const std::string name = state->Name;
      state->StateEntry.AddListener([this, name] { events.push_back("+" + name); });
      state->StateExit.AddListener([this, name] { events.push_back("-" + name); });
    }
  }

  static bool Registered(IInteractable* interactable, const std::string& filter = "") {
    const std::vector<IInteractable*>* list = InteractionManager::FilteredList(filter);
    // No list for the filter counts the same as a list without the interactable.
    if (list == nullptr) return false;
    for (IInteractable* entry : *list) {
      if (entry == interactable) return true;
    }
    return false;
  }

  std::vector<std::string> events;
  ScriptedDevice device;
};

}  // namespace Quorvanta::InteractionSystem::testing
