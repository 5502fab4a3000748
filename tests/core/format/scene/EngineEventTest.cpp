// Engine events in scene documents: the written form, the read calls and their re-binding.
#include "core/EngineEventExtension.h"
#include "core/EngineEventUtility.h"
#include "core/format/EngineEventConverter.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::ListenerMode;
using engine::SceneObject;
using engine::StoredCall;

// Tests how the stored calls of an engine event are written into a scene document, read back and
// bound to live targets again. The EngineEvents fixture goes the whole way: a test adds stored
// calls to the button's Pinger, and RoundTrip writes the scene, resets the world, reads the text
// and points clicker and receiver at the copies. EventEntries reads single hand-written entries
// instead, so a test can look at the queue in EngineEventPostList before BindQueuedEvents empties
// it. An entry finds its targets through the id maps, which its SetUp fills first. The later tests
// call the event helper classes directly, without a document.
StoredCall Call(engine::Object* target, std::string method, ListenerMode mode) {
  StoredCall call;
  call.target = target;
  call.methodName = std::move(method);
  call.mode = mode;
  return call;
}

class EngineEvents : public SceneTest {
 protected:
  // A button whose click calls methods of a target.
  void SetUp() override {
    SceneTest::SetUp();
    button = SceneObject::Create("Button");
    target = SceneObject::Create("Target");
    clicker = button->AddComponent<Pinger>();
    receiver = target->AddComponent<Pinger>();
  }

  // Writes the scene, reads it back at once into a fresh world, and gives the copies.
  void RoundTrip() {
    // The text has to be made before the reset, because button and target belong to the world that
    // the reset replaces.
    const std::string text = SD::SerializeObjects({button, target}, "events");
    written = Parse(text);
    engine::Engine::Reset();
    // The id maps start afresh as well, so the ids in the text resolve to the objects made by this
    // read and not to those that were written.
    ResetSceneState();
    // Without asynchronous loading the read is complete on return, so the copies can be looked up
    // right away.
    ASSERT_TRUE(SD::DeserializeScene(text, /*loadAsync=*/false));
    // Cleared first, so that a copy that is not found shows up as null in the last assertion
    // instead of as a pointer into the old world.
    clicker = nullptr;
    receiver = nullptr;
    for (SceneObject* o : engine::FindObjectsOfType<SceneObject>(true)) {
      if (o->name() == "Button") clicker = o->GetComponent<Pinger>();
      if (o->name() == "Target") receiver = o->GetComponent<Pinger>();
    }
    ASSERT_TRUE(clicker && receiver);
  }

  // The written event of the button's Pinger.
  const Json& WrittenEvent() const { return written["components"]["$values"][0]["onClick"]; }

  // RoundTrip does not renew button and target. After it, a test reaches the fresh world through
  // clicker and receiver only.
  SceneObject* button = nullptr;
  SceneObject* target = nullptr;
  Pinger* clicker = nullptr;
  Pinger* receiver = nullptr;
  // Filled by RoundTrip. WrittenEvent takes the first component in it, which is the button's
  // Pinger because button is passed to SerializeObjects before target.
  Json written;
};

// Six calls are stored and five are written. Their order matters, since the checks below address
// them by index: 0 is Ping, 1 and 2 are the object calls, 3 is SetActive and 4 is
// SetAsFirstSibling.
TEST_F(EngineEvents, TheWrittenForm) {
  // The two object calls name different argument types, which shows whose type ends up in the
  // single type name kept for the whole event.
  StoredCall first = Call(receiver, "PingObject", ListenerMode::Object);
  first.objectArgument = target;
  first.objectArgumentType = "First.Type, Module";
  StoredCall second = Call(receiver, "PingObject", ListenerMode::Object);
  second.objectArgument = button;
  second.objectArgumentType = "Second.Type, Module";
  clicker->onClick.AddStoredCall(Call(receiver, "Ping", ListenerMode::EventDefined));
  clicker->onClick.AddStoredCall(first);
  clicker->onClick.AddStoredCall(second);
  // The bool argument is left at its default, which is the false expected in the arguments at
  // index 3.
  clicker->onClick.AddStoredCall(Call(target, "SetActive", ListenerMode::Bool));
  clicker->onClick.AddStoredCall(
      Call(target->transform(), "SetAsFirstSibling", ListenerMode::Void));
  // The target must be alive when the call is added and gone when the scene is written, so it is
  // destroyed between the two steps. The call itself stays in the event.
  StoredCall dead = Call(SceneObject::Create("Gone"), "SetActive", ListenerMode::Bool);
  clicker->onClick.AddStoredCall(dead);
  engine::Object::DestroyImmediate(dead.target.get());
  RoundTrip();

  const Json& event = WrittenEvent();
  // The keys are collected in document order, so the comparison fixes their order as well as their
  // exact spelling.
  std::vector<std::string> keys;
  for (const auto& [key, value] : event.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"assembyTypeName", "count", "arguments", "targets",
                                            "methods", "modes", "targetTypes", "eventType"}));
  EXPECT_EQ(event["assembyTypeName"], "Second.Type, Module");  // the last object call's
  EXPECT_EQ(event["count"], 5);  // the call without a target is left out
  // Both the EventDefined and the Void call are written as mode 1. Object is 2 and Bool is 6,
  // which gives 1, 2, 2, 6, 1 in the order of adding.
  EXPECT_EQ(event["modes"]["$values"], (Json{1, 2, 2, 6, 1}));
  EXPECT_EQ(event["methods"]["$values"][4], "SetAsFirstSibling");
  // A call without an argument still takes a place in the list, as null, so that one index means
  // the same call in every list.
  EXPECT_TRUE(event["arguments"]["$values"][0].is_null());
  EXPECT_EQ(event["arguments"]["$values"][3], false);
  const std::string tail = ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  EXPECT_EQ(event["targetTypes"]["$values"][0], "Tests.Pinger, Tests" + tail);
  // The type written is that of the target itself, so the scene object and its transform differ
  // even though both calls concern the same object.
  EXPECT_EQ(event["targetTypes"]["$values"][3], "engine.SceneObject, engine" + tail);
  EXPECT_EQ(event["targetTypes"]["$values"][4], "engine.Transform, engine" + tail);
  EXPECT_EQ(event["eventType"], "engine.EngineEvent, engine" + tail);
  EXPECT_TRUE(event["targets"]["$values"][4]["$ref"].is_number());  // a transform id
  EXPECT_TRUE(event["targets"]["$values"][3]["$ref"].is_string());  // an object id
}

// Each call carries a value that differs from the default, and the Pinger records what it
// receives. One Invoke after the round trip therefore shows both that a call ran and that its
// argument survived.
TEST_F(EngineEvents, EveryModeRunsOnceAfterTheScenesRead) {
  StoredCall object = Call(receiver, "PingObject", ListenerMode::Object);
  object.objectArgument = button;
  StoredCall integer = Call(receiver, "PingInt", ListenerMode::Int);
  integer.intArgument = 7;
  StoredCall number = Call(receiver, "PingFloat", ListenerMode::Float);
  number.floatArgument = 1.5f;
  StoredCall text = Call(receiver, "PingText", ListenerMode::String);
  text.stringArgument = "hi";
  StoredCall flag = Call(receiver, "PingBool", ListenerMode::Bool);
  flag.boolArgument = true;
  for (const StoredCall& call :
       {Call(receiver, "Ping", ListenerMode::EventDefined),
        Call(receiver, "Ping", ListenerMode::Void), object, integer, number, text, flag}) {
    clicker->onClick.AddStoredCall(call);
  }
  RoundTrip();

  EXPECT_TRUE(SD::EngineEventPostList().empty());  // bound at the end of the reading
  // The calls come back as listeners and not as stored calls, so this list is empty although
  // Invoke below runs them all.
  EXPECT_TRUE(clicker->onClick.storedCalls().empty());
  clicker->onClick.Invoke();
  // One ping comes from the EventDefined call and one from the Void call.
  EXPECT_EQ(receiver->pings, 2);
  ASSERT_EQ(receiver->objects.size(), 1u);  // bound once, not twice
  // The argument was the old button, so it is compared with the object that holds the copied
  // clicker.
  EXPECT_EQ(receiver->objects[0], clicker->sceneObject());
  EXPECT_EQ(receiver->ints, (std::vector<int32_t>{7}));
  EXPECT_EQ(receiver->floats, (std::vector<float>{1.5f}));
  EXPECT_EQ(receiver->texts, (std::vector<std::string>{"hi"}));
  EXPECT_EQ(receiver->bools, (std::vector<bool>{true}));

  // A destroyed target is passed over.
  engine::Object::DestroyImmediate(receiver->sceneObject());
  // Nothing is checked afterwards: the test passes if Invoke returns although every target of its
  // calls is gone.
  clicker->onClick.Invoke();
}

// Entries read one at a time: only object calls are live until the queue is bound.
class EventEntries : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    host = SceneObject::Create("Host");
    receiverObject = SceneObject::Create("Receiver");
    // Id 1 is the gameObject named by each entry that ReadButton builds.
    SD::RegisterSceneObject(1, *host);
    SD::RegisterSceneObject(12, *receiverObject);
    // Id 12 is now in two maps: as a scene object it is Receiver, as a transform it is the one of
    // Host. A lookup in the wrong map therefore gives an object that the tests can tell apart.
    SD::RegisterTransform(12, *host->transform());
    receiver = receiverObject->AddComponent<Pinger>();
    // Id 3 is the component that the entries below use as the target of the Ping methods.
    SD::RegisterComponent(3, *receiver);
  }

  // Reads a Pinger entry on the host with this event, under a fresh id.
  Pinger* ReadButton(const std::string& onClick) {
    // The label is written along with the event, so a test can see that the rest of the component
    // was read even when the event was not.
    engine::Ref<engine::Component> read = ReadEntry<engine::Component>(
        R"({"$id":")" + std::to_string(nextId_++) +
        R"(","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"1"},"label":"read","onClick":)" +
        onClick + "}");
    return dynamic_cast<Pinger*>(read.get());
  }

  // The argument and the target are inserted as raw JSON, so callers pass null, a reference or a
  // quoted text. The method and the target type get their quotes here. The count of 1 matches the
  // one entry in each list.
  static std::string Event(const std::string& argument, const std::string& target,
                           const std::string& method, int mode, const std::string& targetType) {
    return R"({"count":1,"arguments":{"$values":[)" + argument + R"(]},"targets":{"$values":[)" +
           target + R"(]},"methods":{"$values":[")" + method + R"("]},"modes":{"$values":[)" +
           std::to_string(mode) + R"(]},"targetTypes":{"$values":[")" + targetType +
           R"("]},"eventType":"engine.EngineEvent, engine"})";
  }

  SceneObject* host = nullptr;
  SceneObject* receiverObject = nullptr;
  Pinger* receiver = nullptr;

 private:
  // Starts above the ids 1, 3 and 12 that SetUp registers. The first entry read in a test gets 20,
  // the next 21.
  int nextId_ = 20;
};

TEST_F(EventEntries, ObjectCallsAreLiveAtOnceTheOthersAfterBinding) {
  Pinger* button = ReadButton(
      R"({"count":2,"arguments":{"$values":[null,{"$ref":"12"}]},)"
      R"("targets":{"$values":[{"$ref":"3"},{"$ref":"3"}]},"methods":{"$values":["Ping","PingObject"]},)"
      R"("modes":{"$values":[1,2]},"targetTypes":{"$values":["Tests.Pinger, Tests","Tests.Pinger, Tests"]}})");
  ASSERT_NE(button, nullptr);
  // The queue holds one item for the event, not one for each of its two calls.
  ASSERT_EQ(SD::EngineEventPostList().size(), 1u);
  // Before the binding only PingObject runs, so the object list grows while pings stays at 0.
  button->onClick.Invoke();
  EXPECT_EQ(receiver->pings, 0);
  ASSERT_EQ(receiver->objects.size(), 1u);
  EXPECT_EQ(receiver->objects[0], receiverObject);  // a scene object by its object id

  SD::BindQueuedEvents();
  EXPECT_TRUE(SD::EngineEventPostList().empty());
  button->onClick.Invoke();
  EXPECT_EQ(receiver->pings, 1);
  // One object from each Invoke. Had the binding added the object call a second time, there would
  // be three.
  EXPECT_EQ(receiver->objects.size(), 2u);
}

TEST_F(EventEntries, TargetsResolveInTheMapOfTheirTargetType) {
  SceneObject* other = SceneObject::Create("Other");
  // Moves Other to the front, so that Host is not already at index 0 and the check below depends
  // on the call having run.
  other->transform()->SetAsFirstSibling();
  Pinger* button = ReadButton(Event("null", R"({"$ref":12})", "SetAsFirstSibling", 1,
                                    "engine.Transform, engine, Version=0.0.0.0"));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(SD::EngineEventPostList().size(), 1u);
  // Targets are resolved while the entry is read, before any binding. The target type Transform
  // sends id 12 to the transform map, hence Host's transform.
  EXPECT_EQ(SD::EngineEventPostList()[0].EventData->Targets[0].get(), host->transform());
  SD::BindQueuedEvents();
  button->onClick.Invoke();
  EXPECT_EQ(host->transform()->GetSiblingIndex(), 0);

  // The same id 12 with the scene object type now means Receiver, which the false argument
  // switches off.
  button =
      ReadButton(Event("false", R"({"$ref":"12"})", "SetActive", 6, "engine.SceneObject, engine"));
  ASSERT_NE(button, nullptr);
  SD::BindQueuedEvents();
  button->onClick.Invoke();
  EXPECT_FALSE(receiverObject->activeSelf());
}

// The argument is the JSON text "7" where mode 3 wants an integer, and it reaches PingInt as the
// number 7.
TEST_F(EventEntries, ValueArgumentsMayBeTexts) {
  Pinger* button =
      ReadButton(Event(R"("7")", R"({"$ref":"3"})", "PingInt", 3, "Tests.Pinger, Tests"));
  ASSERT_NE(button, nullptr);
  SD::BindQueuedEvents();
  button->onClick.Invoke();
  EXPECT_EQ(receiver->ints, (std::vector<int32_t>{7}));
}

// Each case has a single defect, and all must end alike: no listener, nothing queued, but a
// component that is otherwise read.
TEST_F(EventEntries, ACallThatCannotBeFoundFailsTheWholeEvent) {
  struct Case {
    const char* what;
    std::string event;
  };
  // PingInt with mode 1 fails because the mode is part of the lookup: mode 1 asks for a method
  // without an argument. In the last case the count says 2 while each list holds one entry.
  for (const Case& c : {
           Case{"unknown method",
                Event("null", R"({"$ref":"3"})", "Explode", 1, "Tests.Pinger, Tests")},
           Case{"method of another argument",
                Event("null", R"({"$ref":"3"})", "PingInt", 1, "Tests.Pinger, Tests")},
           Case{"unknown target id",
                Event("null", R"({"$ref":"88"})", "Ping", 1, "Tests.Pinger, Tests")},
           Case{"unknown argument id", Event(R"({"$ref":"88"})", R"({"$ref":"3"})", "PingObject", 2,
                                             "Tests.Pinger, Tests")},
           Case{"integer that does not parse",
                Event(R"("seven")", R"({"$ref":"3"})", "PingInt", 3, "Tests.Pinger, Tests")},
           Case{"unknown target type",
                Event("null", R"({"$ref":"3"})", "Ping", 1, "No.Such, Type")},
           Case{"fewer entries than calls",
                R"({"count":2,"arguments":[null],"targets":[{"$ref":"3"}],)"
                R"("methods":["Ping"],"modes":[1],"targetTypes":["Tests.Pinger, Tests"]})"},
       }) {
    // The queue is shared, so it is emptied for each case; something left by one case would
    // otherwise make the following ones fail too.
    SD::EngineEventPostList().clear();
    Pinger* button = ReadButton(c.event);
    ASSERT_NE(button, nullptr) << c.what;  // the component is read without the event
    EXPECT_EQ(button->label, "read") << c.what;
    EXPECT_TRUE(SD::EngineEventPostList().empty()) << c.what;
    button->onClick.Invoke();
    EXPECT_EQ(button->onClick.listenerCount(), 0u) << c.what;
    EXPECT_EQ(receiver->pings, 0) << c.what;
  }
}

// The arguments are a text instead of a list and the method does not exist, yet with a count of 0
// neither has any effect.
TEST_F(EventEntries, ACountOfZeroIsAnEmptyEventWhateverElseIsThere) {
  Pinger* button =
      ReadButton(R"({"count":0,"arguments":"garbage","methods":{"$values":["Nope"]}})");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  EXPECT_TRUE(SD::EngineEventPostList().empty());
}

TEST_F(EventEntries, OutsidePlayNothingIsQueued) {
  // Has to be set before the read, because it is during the read that a call is queued or not.
  engine::Application::isPlaying(false);
  // The lists are plain arrays here, without the "$values" wrapper, and are read the same way.
  Pinger* button = ReadButton(
      R"({"count":2,"arguments":[null,{"$ref":"3"}],"targets":[{"$ref":"3"},{"$ref":"3"}],)"
      R"("methods":["Ping","PingObject"],"modes":[1,2],"targetTypes":["Tests.Pinger, Tests","Tests.Pinger, Tests"]})");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(SD::EngineEventPostList().empty());
  button->onClick.Invoke();
  // Ping would have needed the queue to become live, so it never runs here.
  EXPECT_EQ(receiver->pings, 0);
  EXPECT_EQ(receiver->objects.size(), 1u);  // the object call is live all the same
}

TEST_F(EventEntries, PostProcessBindsEveryModeWhenAskedTo) {
  Quorvanta::EngineEventPost post;
  post.PostProcess();  // no data: only the event is made
  ASSERT_NE(post.thisEvent, nullptr);
  post.EventData = std::make_shared<Quorvanta::EngineEventData>();
  auto& data = *post.EventData;
  // The lists run in parallel: the target, mode, method and argument at one index make up one
  // call, and Count goes with their length of three.
  data.Targets = {receiver, receiver, receiver};
  data.ListenerModes = {2, 4, 0};
  data.MethodNames = {"PingObject", "PingFloat", "Ping"};
  // The float argument is given as text and arrives as 2.5. The empty value stands for a call
  // without an argument.
  data.Arguments = {engine::Ref<engine::Object>(host), std::string("2.5"), std::any()};
  data.Count = 3;
  // Here PostProcess itself binds the object call of mode 2, which the reading tests above see
  // live before any binding.
  post.PostProcess();
  post.thisEvent->Invoke();
  EXPECT_EQ(receiver->objects, (std::vector<engine::Object*>{host}));
  EXPECT_EQ(receiver->floats, (std::vector<float>{2.5f}));
  EXPECT_EQ(receiver->pings, 0);  // mode 0 binds nothing
}

TEST_F(EventEntries, EventDataAndExtensions) {
  engine::EngineEvent<> event;
  StoredCall value = Call(receiver, "PingInt", ListenerMode::Int);
  value.intArgument = 4;
  event.AddStoredCall(Call(receiverObject, "SetActive", ListenerMode::Bool));
  event.AddStoredCall(value);
  event.AddStoredCall(Call(host->transform(), "SetAsLastSibling", ListenerMode::EventDefined));
  auto data = Quorvanta::EngineEventUtility::GetEventData(event);
  EXPECT_EQ(data->Count, 3);
  // The data keeps the mode numbers of the event, so EventDefined is 0 here, while the written
  // document has 1 for it.
  EXPECT_EQ(data->ListenerModes, (std::vector<int32_t>{6, 3, 0}));
  const engine::Registry& types = engine::Registry::Instance();
  EXPECT_EQ(data->TargetTypes,
            (std::vector<const engine::TypeInfo*>{types.Find<SceneObject>(), types.Find<Pinger>(),
                                                  types.Find<engine::Transform>()}));
  EXPECT_EQ(std::any_cast<int32_t>(data->Arguments[1]), 4);
  EXPECT_FALSE(data->Arguments[2].has_value());
  // With an index the data holds that one call only, and an index past the end, such as 9 of 3,
  // gives data with a count of 0.
  auto one = Quorvanta::EngineEventUtility::GetEventData(event, 1);
  EXPECT_EQ(one->Count, 1);
  EXPECT_EQ(one->MethodNames, (std::vector<std::string>{"PingInt"}));
  EXPECT_EQ(Quorvanta::EngineEventUtility::GetEventData(event, 9)->Count, 0);
  // The method name and the target must both match: PingInt is stored for receiver, so asking with
  // host finds nothing.
  EXPECT_TRUE(Quorvanta::EngineEventConverter::CheckForExistingAction(event, "PingInt", receiver));
  EXPECT_FALSE(Quorvanta::EngineEventConverter::CheckForExistingAction(event, "PingInt", host));

  Quorvanta::EngineEventData::EngineEventDataCollection collection;
  EXPECT_TRUE(collection.NamesToList().empty());
  collection.pairs.emplace_back("onClick", data);
  collection.pairs.emplace_back("onHover", one);
  EXPECT_EQ(collection.NamesToList(), (std::vector<std::string>{"onClick", "onHover"}));

  int calls = 0;
  engine::EngineEvent<bool> toggled;
  toggled.AddListener([&](bool) { ++calls; });
  // The cast gives the null pointer an event type, which a bare nullptr does not have.
  Quorvanta::EngineEventExtension::InvokeIfNotNull(
      static_cast<const engine::EngineEvent<bool>*>(nullptr), true);
  Quorvanta::EngineEventExtension::InvokeIfNotNull(&toggled, true);
  Quorvanta::EngineEventExtensions::InvokeSafe(nullptr);
  // Of the three invocations only the one with a real event reaches the listener.
  EXPECT_EQ(calls, 1);
}

// A path is followed one name at a time, through nested values and object references. A missing
// name or a null on the way gives an empty result and no error.
TEST_F(EventEntries, PublicValuesAlongADottedPath) {
  receiver->settings.limit = 11;
  // Only other is set. The partner reference stays null, which the path "partner.label" relies on.
  receiver->other = host;
  struct Case {
    const char* path;
    bool found;
  };
  for (const Case& c : {Case{"settings.limit", true}, Case{"settings.missing", false},
                        Case{"other.name", true}, Case{"partner.label", false},  // null on the way
                        Case{"label", true}, Case{"nothing", false}}) {
    EXPECT_EQ(
        Quorvanta::EngineEventConverter::GetPublicFieldOrProperty(*receiver, c.path).has_value(),
        c.found)
        << c.path;
  }
  EXPECT_EQ(std::any_cast<int32_t>(Quorvanta::EngineEventConverter::GetPublicFieldOrProperty(
                *receiver, "settings.limit")),
            11);
  EXPECT_EQ(std::any_cast<std::string>(
                Quorvanta::EngineEventConverter::GetPublicFieldOrProperty(*receiver, "other.name")),
            "Host");
  // Fields only: "name" is a property.
  EXPECT_FALSE(
      Quorvanta::EngineEventUtility::GetPublicProperty(*receiver, "other.name").has_value());
  // This only tells whether the path leads somewhere. It accepts the nested limit as well as the
  // component's own enabled.
  EXPECT_TRUE(Quorvanta::EngineEventUtility::CheckForProperty(*receiver, "settings.limit"));
  EXPECT_TRUE(Quorvanta::EngineEventUtility::CheckForProperty(*receiver, "enabled"));
  EXPECT_FALSE(Quorvanta::EngineEventUtility::CheckForProperty(*receiver, "nothing"));
}

}  // namespace
}  // namespace scenetest
