// Add-on properties: goals on action objects, links, the stored form of every kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using InteractionSystem::ActionObject;
using UI::ResourceUI::ActionObjectPropertyData;
using UI::ResourceUI::UIDataFormat;

// Each test starts with one action object, "valve", resting in "Closed" with "Open" as its other
// state. Properties built by Goals add to one shared counter, so a test can tell how often
// completion was reported as well as whether it was.
class AddOnPropertyTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    engine::SceneObject::Create("Steps")->AddComponent<InteractionSystem::ActionObjectController>();
    valve = engine::SceneObject::Create("Valve")->AddComponent<ActionObject>();
    valve->sceneObject()->AddComponent<engine::BoxCollider>();
    // The id is the first part of the event names the tests fire and count, such as
    // "valveComplete" and "valveOpenComplete".
    valve->id = "valve";
    for (const char* name : {"Closed", "Open"})
      valve->states.push_back(std::make_shared<InteractionSystem::InteractionState>(name));
    // A goal of "Closed" is therefore met from the start, while a goal of "Open" still has to wait
    // for its event.
    valve->changeState("Closed");
  }
  // A property whose `onComplete` counts its calls.
  std::shared_ptr<ActionObjectPropertyData> Goals(
      std::vector<std::pair<std::string, std::string>> goals) {
    // The list and the goals in it are both held by shared pointers. Tests rely on this to edit
    // the list through the property and to compare the goals of a clone by identity.
    auto list = std::make_shared<std::vector<ActionObjectPropertyData::GoalPtr>>();
    for (auto& [id, state] : goals)
      list->push_back(std::make_shared<ActionObjectPropertyData::Goal>(id, state));
    auto property = std::make_shared<ActionObjectPropertyData>(list);
    // The callback captures the fixture by pointer, so it may run only while the test is alive.
    property->onComplete = [this] { ++completions; };
    return property;
  }
  // Counts the listeners under one event name. A missing table, an unknown name and a null entry
  // each give 0, and find is used because indexing the map would add the name that is being looked
  // for.
  static size_t Listeners(const std::string& name) {
    auto& table = EventManager::Instance()->eventDictionary;
    if (!table) return 0;
    auto found = table->find(name);
    return found == table->end() || !found->second ? 0 : found->second->listenerCount();
  }
  ActionObject* valve = nullptr;
  int completions = 0;
};

// With no goal to wait for, completion is reported from inside Initialize, so the count is 1
// although no event was fired.
TEST_F(AddOnPropertyTest, NoGoalsCountAsMetAtOnce) {
  auto property = Goals({});
  property->Initialize();
  EXPECT_TRUE(property->completed());
  EXPECT_EQ(completions, 1);
}

// The event name is the object id, the state name and "Complete" joined together. With an empty
// state, "valve" gives "valveComplete"; with the state "Open" it would be "valveOpenComplete".
TEST_F(AddOnPropertyTest, AGoalWithoutAStateIsMetWhenItsObjectFinishes) {
  auto property = Goals({{"valve", ""}});
  property->Initialize();
  EXPECT_EQ(completions, 0);
  EventManager::Instance()->TriggerEvent("valveComplete");
  EXPECT_TRUE(property->completed());
  EXPECT_EQ(completions, 1);
}

TEST_F(AddOnPropertyTest, AGoalAlreadyInItsStateIsMetWithoutListening) {
  auto property = Goals({{"valve", "Closed"}});
  property->Initialize();
  EXPECT_TRUE(property->completed());
  // Asks for one call or more, so the test does not fix how often completion is reported when a
  // goal is met during Initialize.
  EXPECT_GE(completions, 1);
  EXPECT_EQ(Listeners("valveClosedComplete"), 0u);
}

// The two effects of a repeated Initialize are told apart here: the event keeps a single listener,
// but the completion callback gains a link each time, so one completing event raises the counter
// twice.
TEST_F(AddOnPropertyTest, InitialisingTwiceListensOnceAndCompletesTwice) {
  // The second goal has no object id. It can never be met by an event, so it holds the whole
  // property open until the test removes it.
  auto property = Goals({{"valve", "Open"}, {"", "Open"}});
  property->Initialize();
  property->Initialize();
  EXPECT_EQ(Listeners("valveOpenComplete"), 1u);
  EXPECT_EQ(Listeners("OpenComplete"), 0u) << "a goal without an object id is not watched";
  EventManager::Instance()->TriggerEvent("valveOpenComplete");
  EXPECT_FALSE(property->completed()) << "the goal without an id never completes";
  // Removes the blocking goal from the list the property itself reads. The next event then finds
  // the valve goal alone, and the property completes.
  property->actionObjects->pop_back();
  EventManager::Instance()->TriggerEvent("valveOpenComplete");
  EXPECT_EQ(completions, 2) << "one chain link per initialisation";
  // OnFinish must take the listener off again, or the event manager would go on calling a property
  // that is done.
  property->OnFinish();
  EXPECT_EQ(Listeners("valveOpenComplete"), 0u);
}

// Completion is worked out afresh after a load: the text says true, the loaded property says
// false, and saving it writes false in place of the stored value.
TEST_F(AddOnPropertyTest, AStoredCompletedFlagIsIgnoredOnLoadAndRewrittenOnSave) {
  // The goal is a nested type, so its stored tag joins the outer and the inner name with a plus
  // sign.
  const std::string goal =
      UIDataFormat::Tag("ActionObjectPropertyData+ActionObjectPropertyDataListElement");
  // The text leaves out expectedStateName and gives a null key. Both must load without error, the
  // absent state becoming an empty optional, and both are written back as explicit nulls.
  const std::string text = R"([{"$type":")" + UIDataFormat::Tag("UIData") +
                           R"(","id":"e","childrenIDs":[],"propertyData":[{"$type":")" +
                           UIDataFormat::Tag("ActionObjectPropertyData") +
                           R"(","key":null,"actionObjects":[{"$type":")" + goal +
                           R"(","actionID":"valve"}],"completed":true}]}])";
  auto records = UIDataFormat::ReadList(text);
  ASSERT_TRUE(records);
  auto property = (*records)[0]->GetPropertyData<ActionObjectPropertyData>();
  ASSERT_TRUE(property);
  ASSERT_EQ(property->actionObjects->size(), 1u);
  EXPECT_FALSE(property->actionObjects->front()->expectedStateName.has_value());
  EXPECT_FALSE(property->completed());
  const std::string written = UIDataFormat::WriteRecord(*(*records)[0]);
  EXPECT_NE(written.find(R"("key":null)"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("completed":false)"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("expectedStateName":null)"), std::string::npos) << written;
}

// The clone gets a list of its own that points at the same goals. Adding a goal to the copy leaves
// the original alone, but changing a goal through either one shows in both.
TEST_F(AddOnPropertyTest, ACloneSharesTheGoalRecords) {
  auto property = Goals({{"valve", "Open"}});
  auto copy = std::dynamic_pointer_cast<ActionObjectPropertyData>(property->Clone());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->actionObjects, property->actionObjects);
  EXPECT_EQ(copy->actionObjects->front(), property->actionObjects->front());
}

TEST_F(AddOnPropertyTest, LinksAreStoredAsWebAddresses) {
  struct Case {
    const char* set;
    const char* stored;
    bool button;
  };
  for (const Case& c :
       {Case{"HTTP://x", "http://HTTP://x", true}, Case{"https://x", "https://x", true},
        Case{"www.x.org", "http://www.x.org", true}, Case{"", "", false}}) {
    SCOPED_TRACE(c.set);
    auto element = Add<FrameElement>("Link");
    element->externalLink(c.set);
    auto entry = element->GetPropertyData<UI::ResourceUI::StringPropertyData>("externalLink");
    // The entry and its text must exist for the empty link too: clearing a link stores an empty
    // string and does not leave the entry out.
    ASSERT_TRUE(entry && entry->data);
    EXPECT_EQ(*entry->data, c.stored);
    EXPECT_EQ(Drawn(element)->addOnButtonsContainer->ButtonNamed("link") != nullptr, c.button);
  }
}

TEST_F(AddOnPropertyTest, AStoredLinkThatIsNoWebAddressOpensAsOneAndIsLogged) {
  auto element = Add<FrameElement>("Link");
  // Pushing the entry straight into the record goes round the setter, so the text stays without a
  // scheme. The prefix then has to be added when the button is clicked, along with a warning that
  // names the stored text.
  element->propertyData.push_back(
      std::make_shared<UI::ResourceUI::StringPropertyData>("externalLink", "help.test/furnace"));
  WindowElementView* view = Drawn(element);
  Click(view->addOnButtonsContainer->ButtonNamed("link"));
  // Stops the test here if nothing was opened, because calling back() on an empty container is
  // undefined.
  ASSERT_FALSE(engine::Host::openedUrls().empty());
  EXPECT_EQ(engine::Host::openedUrls().back(), "http://help.test/furnace");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "help.test/furnace"));
}

// One element carries six kinds of add-on through write, read and write again. Comparing the two
// texts covers every field that is written, and the checks on single fields after it catch a value
// that both writes would lose alike.
TEST_F(AddOnPropertyTest, EveryKindIsReadBackAsWritten) {
  auto element = Add<FrameElement>("All");
  element->inspectionTargetPropertyData(
      std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Furnace closet"));
  element->toolPropertyData(
      std::make_shared<UI::ResourceUI::ToolPropertyData>("Multimeter", "Volts"));
  element->interactionHelper(
      std::make_shared<UI::ResourceUI::InteractionHelperPropertyData>("tour-1"));
  element->resourceWindowToggle(
      std::make_shared<UI::ResourceUI::ResourceWindowTogglePropertyData>("w-2"));
  element->procedureGuide(
      std::make_shared<UI::ResourceUI::ProcedureGuidePropertyData>("pg", "end"));
  element->actionObject(std::make_shared<ActionObjectPropertyData>("valve", "Open"));
  const std::string text = UIDataFormat::WriteList({element});
  auto records = UIDataFormat::ReadList(text);
  ASSERT_TRUE(records) << text;
  EXPECT_EQ(UIDataFormat::WriteList(*records), text);
  const UIData& read = *(*records)[0];
  auto tool = read.GetPropertyData<UI::ResourceUI::ToolPropertyData>();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->key, "Multimeter");
  EXPECT_EQ(tool->measurementType, "Volts");
  auto guide = read.GetPropertyData<UI::ResourceUI::ProcedureGuidePropertyData>();
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->answerId.value_or(""), "end");
}

TEST_F(AddOnPropertyTest, ANullTeleportTargetIsRefusedAndTheStoredOneStays) {
  auto bare = Add<FrameElement>("Bare");
  // The count is compared with the one before the call, so the test holds whatever entries a new
  // element already has.
  const size_t bareEntries = bare->propertyData.size();
  bare->inspectionTargetPropertyData(nullptr);
  EXPECT_FALSE(bare->inspectionTargetPropertyData());
  EXPECT_EQ(bare->propertyData.size(), bareEntries);

  auto element = Add<FrameElement>("Teleport");
  element->inspectionTargetPropertyData(
      std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Furnace closet"));
  // Drawing first means the null reaches an element that already has a view, which is the case
  // where the stored target has to survive.
  Drawn(element);
  const size_t entries = element->propertyData.size();
  element->inspectionTargetPropertyData(nullptr);
  ASSERT_TRUE(element->inspectionTargetPropertyData());
  EXPECT_EQ(element->inspectionTargetPropertyData()->key, "Furnace closet");
  EXPECT_EQ(element->propertyData.size(), entries);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no teleport target given"));
}

// Each typed add-on setter: how to store one, how to pass a null, and the stored entry's key.
struct AddOnSetter {
  // Serves both as the trace label on a failure and as the label of the elements made for this
  // setter.
  const char* name;
  std::function<void(WindowElementData&)> store;
  std::function<void(WindowElementData&)> storeNull;
  std::function<std::string(const WindowElementData&)> storedKey;
};

// Setter and getter share one name in WindowElementData, so the two parameter types pick the right
// overload, and T has to be named by the caller for that to work. The arguments are captured by
// copy, because the lambdas run after this function has returned, and each call to store builds a
// new property.
template <class T, class... Args>
AddOnSetter SetterOf(const char* name, void (WindowElementData::*set)(std::shared_ptr<T>),
                     std::shared_ptr<T> (WindowElementData::*get)() const, Args... args) {
  return {name, [=](WindowElementData& e) { (e.*set)(std::make_shared<T>(args...)); },
          [=](WindowElementData& e) { (e.*set)(nullptr); },
          [=](const WindowElementData& e) {
            auto entry = (e.*get)();
            return entry ? entry->key : std::string("<none>");
          }};
}

TEST_F(AddOnPropertyTest, EveryTypedSetterRefusesANullAndKeepsTheStoredEntry) {
  using namespace UI::ResourceUI;
  const std::vector<AddOnSetter> setters = {
      SetterOf<ToolPropertyData>("tool", &WindowElementData::toolPropertyData,
                                 &WindowElementData::toolPropertyData, "Multimeter", "Volts"),
      SetterOf<InteractionHelperPropertyData>("helper", &WindowElementData::interactionHelper,
                                              &WindowElementData::interactionHelper, "tour-1"),
      SetterOf<ActionObjectPropertyData>("goal", &WindowElementData::actionObject,
                                         &WindowElementData::actionObject, "valve", "Open"),
      SetterOf<ResourceWindowTogglePropertyData>("toggle", &WindowElementData::resourceWindowToggle,
                                                 &WindowElementData::resourceWindowToggle, "w-2"),
      SetterOf<ProcedureGuidePropertyData>("guide", &WindowElementData::procedureGuide,
                                           &WindowElementData::procedureGuide, "pg", "end"),
  };
  for (const AddOnSetter& setter : setters) {
    SCOPED_TRACE(setter.name);
    // Clears what earlier rounds logged, so the error looked for at the end of the loop body must
    // come from this setter's round.
    log.Clear();
    auto bare = Add<FrameElement>(std::string("Bare ") + setter.name);
    const size_t bareEntries = bare->propertyData.size();
    setter.storeNull(*bare);
    EXPECT_EQ(setter.storedKey(*bare), "<none>");
    EXPECT_EQ(bare->propertyData.size(), bareEntries);

    auto element = Add<FrameElement>(setter.name);
    setter.store(*element);
    Drawn(element);
    // The key is read back after storing and compared with itself after the null, so one loop body
    // fits kinds with different keys.
    const std::string key = setter.storedKey(*element);
    const size_t entries = element->propertyData.size();
    setter.storeNull(*element);
    EXPECT_EQ(setter.storedKey(*element), key);
    EXPECT_EQ(element->propertyData.size(), entries);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no add-on given"));
  }
}

TEST_F(AddOnPropertyTest, AWindowToggleOpensAndClosesTheWindowItNames) {
  auto other = std::make_shared<UI::ResourceUI::ResourceWindowData>("Wiring");
  // The toggle holds only an id, so the window has to be among the loader's records for that id to
  // lead to it.
  loader->sceneData.push_back(other);
  other->Draw(canvas->transform(), true);
  UI::ResourceUI::ResourceWindowTogglePropertyData toggle(other->id);
  EXPECT_EQ(toggle.ResourceWindowName(), "Wiring");
  toggle.OpenResourceWindow();
  EXPECT_TRUE(other->windowView()->isVisible());
  toggle.CloseResourceWindow();
  EXPECT_FALSE(other->windowView()->isVisible());
  // An id that matches no window must be harmless: opening does nothing the test has to wait for
  // or undo, and the name comes back empty.
  UI::ResourceUI::ResourceWindowTogglePropertyData("no-such-window").OpenResourceWindow();
  EXPECT_EQ(UI::ResourceUI::ResourceWindowTogglePropertyData("no-such-window").ResourceWindowName(),
            "");
}

}  // namespace
}  // namespace Quorvanta::Tests
