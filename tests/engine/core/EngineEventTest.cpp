/*
 * Checks events that hold two kinds of receivers: stored calls, which name a target object and a
 * method, and listeners, which are code attached at run time. A stored call finds its method
 * through the type registry and takes its argument from its own fields or from the invocation.
 * Receivers append a line to a target's call list, so comparing that list checks both the
 * arguments and the order. Further tests cover changes made during an invocation, destroyed
 * targets, and copying or moving an event.
 */
#include "engine/core/EngineEvent.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

// A target whose methods stored calls reach by name through the registry.
class EventTarget : public Behaviour {
 public:
  void Ping() { calls.push_back("Ping"); }
  void TakeInt(int32_t v) { calls.push_back("int " + std::to_string(v)); }
  // Writes tenths as a whole number, so 2.5 becomes "float 25" and the expected text does not
  // depend on how floats are printed.
  void TakeFloat(float v) { calls.push_back("float " + std::to_string(static_cast<int>(v * 10))); }
  void TakeText(std::string v) { calls.push_back("text " + v); }
  void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
  void TakeObject(SceneObject* o) { calls.push_back("object " + (o ? o->name() : "null")); }
  std::vector<std::string> calls;
};

// Stored calls can reach only what is registered here. A new method on EventTarget needs its own
// entry before a test can name it.
QV_REGISTER_TYPES(EngineEventTestTypes) {
  RegisterClass<EventTarget>("Quorvanta.Tests.EventTarget", "Tests", registry)
      .Method("Ping", &EventTarget::Ping)
      .Method("TakeInt", &EventTarget::TakeInt)
      .Method("TakeFloat", &EventTarget::TakeFloat)
      .Method("TakeText", &EventTarget::TakeText)
      .Method("TakeBool", &EventTarget::TakeBool)
      .Method("TakeObject", &EventTarget::TakeObject);
}

// Keeps the target in the fixture, because callbacks may still touch it during TearDown. The base
// SetUp resets the world, so it has to run before the target is created.
class EngineEventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    target = SceneObject::Create("target")->AddComponent<EventTarget>();
  }
  // Fills in the target, method and mode only. Tests that pass a fixed argument set the field
  // matching the mode themselves.
  StoredCall Call(std::string method, ListenerMode mode) {
    StoredCall c;
    c.target = target;
    c.methodName = std::move(method);
    c.mode = mode;
    return c;
  }
  EventTarget* target = nullptr;
};

TEST_F(EngineEventTest, StoredCallsPassTheirArgumentByMode) {
  SceneObject* argument = SceneObject::Create("argument");
  EngineEvent<> event;
  event.AddStoredCall(Call("Ping", ListenerMode::Void));
  StoredCall i = Call("TakeInt", ListenerMode::Int);
  i.intArgument = 7;
  StoredCall f = Call("TakeFloat", ListenerMode::Float);
  f.floatArgument = 2.5f;
  StoredCall s = Call("TakeText", ListenerMode::String);
  s.stringArgument = "hi";
  StoredCall b = Call("TakeBool", ListenerMode::Bool);
  b.boolArgument = true;
  StoredCall o = Call("TakeObject", ListenerMode::Object);
  o.objectArgument = argument;
  // The order of this list is the order of the expected calls.
  for (StoredCall* c : {&i, &f, &s, &b, &o})
    event.AddStoredCall(*c);

  event.Invoke();

  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "int 7", "float 25", "text hi",
                                                     "bool true", "object argument"}));
}

TEST_F(EngineEventTest, EventDefinedCallsTakeTheInvocationArgument) {
  EngineEvent<int32_t> event;
  // The argument comes from Invoke(42) and not from the stored call's own intArgument.
  event.AddStoredCall(Call("TakeInt", ListenerMode::EventDefined));
  event.AddStoredCall(Call("Ping", ListenerMode::EventDefined));  // no parameter: ignored
  event.Invoke(42);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"int 42", "Ping"}));
}

TEST_F(EngineEventTest, StoredCallsRunBeforeListenersInRegistrationOrder) {
  EngineEvent<> event;
  // This listener is added before the stored call and still runs after it. Registration order
  // counts only within the listeners.
  event.AddListener([this] { target->calls.push_back("listener 1"); });
  event.AddStoredCall(Call("Ping", ListenerMode::Void));
  event.AddListener([this] { target->calls.push_back("listener 2"); });
  event.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "listener 1", "listener 2"}));
}

TEST_F(EngineEventTest, ChangesDuringAnInvocationTakeEffectNextTime) {
  EngineEvent<> event;
  // Kept in a named delegate so that the same one can be passed to RemoveListener later.
  Delegate<> adder = [&] {
    event.AddStoredCall(Call("Ping", ListenerMode::Void));
    event.AddListener([this] { target->calls.push_back("late listener"); });
  };
  event.AddListener(adder);
  event.Invoke();
  // The listener added to the event while it was running, but neither addition took part in that
  // round.
  EXPECT_TRUE(target->calls.empty());
  // Without this, the second invocation would run the adder again and add another pair.
  event.RemoveListener(adder);
  event.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "late listener"}));
}

TEST_F(EngineEventTest, DeadTargetsAndOwnersAreSkippedAndBadCallsLogged) {
  auto* other = SceneObject::Create("other")->AddComponent<EventTarget>();
  EngineEvent<> event;
  StoredCall dead = Call("Ping", ListenerMode::Void);
  dead.target = other;
  event.AddStoredCall(dead);
  // Ties the listener to its owner, so that the owner's destruction also ends the listener.
  event.AddListener(other, [other] { other->calls.push_back("owned"); });
  event.AddStoredCall(Call("NoSuchMethod", ListenerMode::Void));
  event.AddStoredCall(Call("TakeInt", ListenerMode::String));  // wrong argument kind
  event.AddStoredCall(Call("Ping", ListenerMode::Void));
  // Destroyed only after both registrations, so the event meets a dead target and a dead owner
  // when it is invoked.
  Object::DestroyImmediate(other->sceneObject());

  event.Invoke();

  EXPECT_TRUE(other->calls.empty());
  EXPECT_EQ(event.listenerCount(), 0u);
  // The last call still ran, so the dead and the faulty calls before it did not end the
  // invocation.
  EXPECT_EQ(target->calls, std::vector<std::string>{"Ping"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'NoSuchMethod' not found"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'TakeInt' on 'target' failed"));
}

TEST_F(EngineEventTest, CopiesKeepStoredCallsAndRemapTheirTargets) {
  auto* copyTarget = SceneObject::Create("copy")->AddComponent<EventTarget>();
  EngineEvent<> event;
  event.AddStoredCall(Call("Ping", ListenerMode::Void));
  event.AddListener([this] { target->calls.push_back("listener"); });

  // Copying takes the stored calls and leaves the listeners behind, hence the listener count of
  // zero below.
  EngineEvent<> copy = event;
  RefRemap remap;
  remap.Add(target, copyTarget);
  // Replaces target with copyTarget inside the copy only. The original event keeps its target, as
  // the move at the end shows.
  remap(copy);
  copy.Invoke();

  EXPECT_EQ(copy.listenerCount(), 0u);
  EXPECT_TRUE(target->calls.empty());
  EXPECT_EQ(copyTarget->calls, std::vector<std::string>{"Ping"});
  EXPECT_EQ(copy.GetPersistentTarget(0), copyTarget);
  EXPECT_EQ(copy.GetPersistentMethodName(0), "Ping");
  // The event has a single stored call, so index 3 is out of range and gives null.
  EXPECT_EQ(copy.GetPersistentTarget(3), nullptr);

  // A move keeps both: it is the same event in a new place.
  EngineEvent<> moved = std::move(event);
  moved.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "listener"}));
}

}  // namespace
}  // namespace engine::testing
