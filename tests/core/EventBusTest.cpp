/*
 * Drives two event buses with the same kind of listener and compares the calls that arrive.
 * EventManager keeps separate tables for events without a parameter and events with a text;
 * EventController keeps separate lists for events without an argument and events with one object.
 * In both, the form of the call decides which table is used, so one name can stand in two of them.
 * Listeners note their calls in one static list, and its order and content are what most checks
 * look at.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/EventManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::Bind;
using engine::Delegate;
using engine::SceneObject;
using Utilities::EventController;

// A scene component whose member functions serve as listeners; every call is noted.
class Listener : public engine::Behaviour {
 public:
  void OnEvent() { calls.push_back(name() + ":event"); }
  void OnText(std::string text) { calls.push_back(name() + ":" + text); }
  // Only an int is turned into text; a value of another type, or an empty one, is noted as "?".
  void OnObject(std::any value) {
    calls.push_back(
        name() + ":" +
        (value.type() == typeid(int) ? std::to_string(std::any_cast<int>(value)) : "?"));
  }
  // Shared by all listeners, so the order of calls between them can be checked. Being static, it
  // also outlives a listener that a test destroys.
  static inline std::vector<std::string> calls;
};

class EventBusTest : public engine::testing::EngineTest {
 protected:
  // The static list keeps its content between tests, so it has to be emptied before each one.
  void SetUp() override {
    EngineTest::SetUp();
    Listener::calls.clear();
  }
  static Listener* MakeListener(const std::string& name) {
    return SceneObject::Create(name)->AddComponent<Listener>();
  }
  static std::vector<std::string>& calls() { return Listener::calls; }
};

TEST_F(EventBusTest, ManagerCallsEachRegistrationInOrderAndStopListeningRemovesAll) {
  EventManager* bus = EventManager::Instance();
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  bus->StartListening("Wiring", Bind(a, &Listener::OnEvent));
  bus->StartListening("Wiring", Bind(b, &Listener::OnEvent));
  // Registering the same listener again is not merged with the first registration, so one raise
  // calls it twice, in the places where it was added.
  bus->StartListening("Wiring", Bind(a, &Listener::OnEvent));

  bus->TriggerEvent("Wiring");
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:event", "b:event", "a:event"}));

  calls().clear();
  // A newly made Bind matches the earlier ones with the same object and member function. One call
  // removes both registrations of a, so only b is left.
  bus->StopListening("Wiring", Bind(a, &Listener::OnEvent));
  bus->TriggerEvent("Wiring");
  EXPECT_EQ(calls(), std::vector<std::string>{"b:event"});

  calls().clear();
  bus->StopListening("Wiring", Bind(b, &Listener::OnEvent));
  bus->TriggerEvent("Wiring");
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(bus->eventDictionary->contains("Wiring")) << "the name stays known";
}

TEST_F(EventBusTest, ManagerTablesAreIndependentAndNamesExact) {
  EventManager* bus = EventManager::Instance();
  Listener* a = MakeListener("a");
  // Both registrations use the same name but land in different tables, chosen by the listener's
  // signature. Triggering with a text reaches only the second.
  bus->StartListening("Complete", Bind(a, &Listener::OnEvent));
  bus->StartListening("Complete", Bind(a, &Listener::OnText));

  bus->TriggerEvent("Complete");
  bus->TriggerEvent("Complete", "done");
  // Names are compared with case, so "complete" finds nothing. Raising an unknown name is ignored
  // and does not throw.
  bus->TriggerEvent("complete");
  bus->TriggerEvent("complete", "lower");
  bus->TriggerEvent("Unknown");
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:event", "a:done"}));

  calls().clear();
  bus->RemoveEvent("Complete");
  bus->TriggerEvent("Complete");
  bus->TriggerEvent("Complete", "still there");
  EXPECT_EQ(calls(), std::vector<std::string>{"a:still there"}) << "RemoveEvent drops only the "
                                                                   "parameterless entry";
}

TEST_F(EventBusTest, ChangesDuringARaiseCountFromTheNextRaise) {
  EventManager* bus = EventManager::Instance();
  Listener* late = MakeListener("late");
  Listener* removed = MakeListener("removed");
  // Changes the list of listeners from inside a raise. The running raise keeps to the listeners it
  // began with, so "removed" is still called and "late" is not.
  Delegate<> adder = [&] {
    calls().push_back("adder");
    bus->StartListening("Tick", Bind(late, &Listener::OnEvent));
    bus->StopListening("Tick", Bind(removed, &Listener::OnEvent));
  };
  bus->StartListening("Tick", adder);
  bus->StartListening("Tick", Bind(removed, &Listener::OnEvent));

  bus->TriggerEvent("Tick");
  EXPECT_EQ(calls(), (std::vector<std::string>{"adder", "removed:event"}));
  calls().clear();
  // Without this, the second raise would run the adder again, which would note another call and
  // register "late" once more.
  bus->StopListening("Tick", adder);
  bus->TriggerEvent("Tick");
  EXPECT_EQ(calls(), std::vector<std::string>{"late:event"});
}

TEST_F(EventBusTest, ListenersOfDestroyedOwnersAreSkipped) {
  EventManager* manager = EventManager::Instance();
  EventController* controller = EventController::Instance();
  Listener* gone = MakeListener("gone");
  Listener* kept = MakeListener("kept");
  manager->StartListening("AudioUpdate", Bind(gone, &Listener::OnEvent));
  manager->StartListening("AudioUpdate", Bind(kept, &Listener::OnEvent));
  controller->Subscribe("InspectionStarted", Bind(gone, &Listener::OnEvent));
  controller->Subscribe("InspectionStarted", Bind(kept, &Listener::OnEvent));
  // Destroys the object at once instead of at the end of the frame, so no frame is needed before
  // raising. Nothing unsubscribes the listener; each bus has to notice by itself that the owner is
  // gone.
  engine::Object::DestroyImmediate(gone->sceneObject());

  manager->TriggerEvent("AudioUpdate");
  controller->Dispatch("InspectionStarted");
  EXPECT_EQ(calls(), (std::vector<std::string>{"kept:event", "kept:event"}));
}

TEST_F(EventBusTest, ControllerAddEventByTable) {
  EventController* bus = EventController::Instance();
  struct Case {
    const char* name;
    int32_t args;
    bool added;
  };
  // The cases run in this order on one bus and build on each other: a repeated name is refused
  // within its table but accepted in the other one. Argument counts other than 0 and 1 are
  // refused.
  const std::vector<Case> cases = {
      {"A", 0, true},  {"A", 0, false}, {"A", 1, true},
      {"A", 1, false}, {"B", 2, false}, {"B", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.args));
    EXPECT_EQ(bus->AddEvent(c.name, c.args), c.added);
  }
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"A", "A"}));
  // Names and events are held in separate lists, so an addition, refused or not, must leave both
  // at the same length.
  EXPECT_EQ(bus->zeroArgEvents.size(), bus->zeroArgEventNames.size());
  EXPECT_EQ(bus->oneArgEvents.size(), bus->oneArgEventNames.size());
}

TEST_F(EventBusTest, ControllerListsParameterlessNamesBeforeOneObjectNames) {
  EventController* bus = EventController::Instance();
  Listener* l = MakeListener("l");
  bus->Subscribe("A", Bind(l, &Listener::OnEvent));
  bus->Subscribe("B", Bind(l, &Listener::OnObject));
  bus->Subscribe("C", Bind(l, &Listener::OnEvent));
  // The name is already known, so the listener joins the existing event instead of making a new
  // entry. That is why "A" is listed once but its dispatch below gives two calls.
  bus->Subscribe("A", Bind(l, &Listener::OnEvent));
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"A", "C", "B"}));

  bus->Dispatch("B", 7);
  bus->Dispatch("A");
  bus->Dispatch("B");  // the name is not in the parameterless table
  EXPECT_EQ(calls(), (std::vector<std::string>{"l:7", "l:event", "l:event"}));
}

TEST_F(EventBusTest, ControllerUnsubscribeAllPrefersTheParameterlessTable) {
  EventController* bus = EventController::Instance();
  Listener* l = MakeListener("l");
  bus->Subscribe("Both", Bind(l, &Listener::OnEvent));
  bus->Subscribe("Both", Bind(l, &Listener::OnObject));
  bus->Subscribe("ObjectOnly", Bind(l, &Listener::OnObject));
  bus->Subscribe("Plain", Bind(l, &Listener::OnEvent));

  // The name is in both tables, and one call clears only the parameterless entry. The one-object
  // entry remains and is now listed after "Plain".
  bus->UnsubscribeAll("Both");
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"Plain", "Both", "ObjectOnly"}));
  // With no parameterless entry of this name, the call falls through to the one-object table. A
  // name found in neither table changes nothing.
  bus->UnsubscribeAll("ObjectOnly");
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"Plain", "Both"}));
  bus->UnsubscribeAll("Nothing");
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"Plain", "Both"}));

  bus->Unsubscribe("Plain", Bind(l, &Listener::OnEvent));
  bus->Dispatch("Plain");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(bus->GetEvents().front(), "Plain") << "unsubscribing keeps the entry";
}

TEST_F(EventBusTest, ControllerResetForgetsNamesButLeavesHeldEventsAlone) {
  EventController* bus = EventController::Instance();
  Listener* l = MakeListener("l");
  bus->Subscribe("ExitInspectionView", Bind(l, &Listener::OnEvent));
  // Copies the pointer out of the list, because Reset empties the list. The copy keeps the event
  // and its listeners usable afterwards.
  const auto held = bus->zeroArgEvents.front();

  bus->Reset();
  bus->Dispatch("ExitInspectionView");
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(bus->GetEvents().empty());
  held->Invoke();
  EXPECT_EQ(calls(), std::vector<std::string>{"l:event"});

  // The old event is still held here, so the new one cannot take over its address and the
  // comparison below is meaningful.
  bus->Subscribe("ExitInspectionView", Bind(l, &Listener::OnEvent));
  EXPECT_NE(bus->zeroArgEvents.front(), held) << "a new event is made";
}

TEST_F(EventBusTest, ControllerDeleteEventOutsideTheTableThrowsAndChangesNothing) {
  EventController* bus = EventController::Instance();
  bus->AddEvent("A", 0);
  bus->AddEvent("B", 1);
  // The second argument selects the table and the first is an index within it. Each table has one
  // entry, so index 1 is already past the end.
  EXPECT_THROW(bus->DeleteEvent(1, 0), std::out_of_range);
  EXPECT_THROW(bus->DeleteEvent(-1, 1), std::out_of_range);
  bus->DeleteEvent(0, 2);  // another table selector does nothing
  EXPECT_EQ(bus->GetEvents(), (std::vector<std::string>{"A", "B"}));
  // Index 0 of the one-object table is "B", although "B" comes second in GetEvents.
  bus->DeleteEvent(0, 1);
  EXPECT_EQ(bus->GetEvents(), std::vector<std::string>{"A"});
}

TEST_F(EventBusTest, SecondControllerPlacedBeforeAnyAccessDeactivatesItself) {
  // Instance() is not called until both components are placed, so the first one added has to claim
  // the role itself. The second switches off its whole scene object but does not destroy it.
  SceneObject* first = SceneObject::Create("First");
  first->AddComponent<EventController>();
  SceneObject* second = SceneObject::Create("Second");
  second->AddComponent<EventController>();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(EventController::Instance()->sceneObject(), first);
}

}  // namespace
}  // namespace Quorvanta::Tests
