/*
 * Checks the links that tie scene objects to nodes of the electrical model. A link finds its node
 * by index path, guid or name, passes writes and state requests to it, and raises its own events
 * when the node changes. A build replaces the nodes, so a link must take up the new node, let go
 * of the old one and hold back requests made while there is none. Many tests therefore turn on
 * order: whether the link, its listeners or a request came before or after BuildLamp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/links/LinkToNamedLocale.h"
#include "electrical/links/LinkToProperty.h"
#include "electrical/links/LinkToState.h"
#include "electrical/links/MultiBoolSwitch.h"
#include "electrical/links/ToggleFaults.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionObject.h"
#include "interaction/ConditionalTransition.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Links made before the model exists, as a scene load makes them; the model is a lamp
// (resistance 2) beside a source.
class LocaleLinkTest : public CircuitTest {
 protected:
  // The default path {0} leads to the lamp and {1} to the source. The returned pointer is for use
  // only; the component belongs to its scene object.
  template <class T>
  T* Link(const std::string& objectName, std::vector<int32_t> indices = {0}) {
    auto* link = engine::SceneObject::Create(objectName)->AddComponent<T>();
    link->localeIndex.indices = std::move(indices);
    return link;
  }
  // A second call in one test makes new nodes, so a node or property fetched earlier belongs to
  // the old model from then on.
  void BuildLamp() {
    Definition d;
    d.Resistor("Lamp", 2).Source("V", 12);
    Build(d);
  }
};

TEST_F(LocaleLinkTest, AStateChangeBeforeTheModelIsReadyWaitsAndTheLastRequestWins) {
  auto* link = Link<LinkToLocale>("Switch");
  link->ChangeState("faulted");
  link->ChangeState("active");
  // These frames pass with no model, so the request has to survive the wait.
  engine::Player::Run(2);
  BuildLamp();
  int changes = 0;
  // Added after the build and before any frame, so it counts what the held request does. Two
  // waiting calls would give 2 here, one for "faulted" and one for "active".
  At({0})->OnStateChange.Add([&changes] { ++changes; });
  engine::Player::Run(2);
  EXPECT_EQ(At({0})->currentState, StateName::active);
  EXPECT_EQ(changes, 1) << "one pending request, not one routine per call";

  // With the link in place a request acts at once, with no frame run. Here neither string moves
  // the node: it is active already, and "lit" names no state.
  link->ChangeState("Active");
  link->ChangeState("lit");
  EXPECT_EQ(At({0})->currentState, StateName::active);
  // A number in text form is taken as the state's value.
  link->ChangeState("2");
  EXPECT_EQ(At({0})->currentState, StateName::faulted);
}

TEST_F(LocaleLinkTest, ACodeAssignedNodeSurvivesEveryReadiness) {
  auto own = Locale::New();
  auto* link = Link<LinkToLocale>("Tape");
  link->SetLocale(own);
  // Without this flag, readiness would look up the link's default path {0} and put the lamp in
  // place of the assigned node. Two builds raise readiness twice.
  link->supressRelinking = true;
  BuildLamp();
  BuildLamp();
  EXPECT_EQ(link->locale(), own);
  EXPECT_TRUE(link->linked);
}

TEST_F(LocaleLinkTest, AReferenceThatDoesNotResolveLogsAndStaysUnlinked) {
  auto* link = Link<LinkToLocale>("Gauge", {7});
  // Both ways to the node fail: the text is no guid, and the model has no node at index 7.
  link->localeIndex._guid = "not-a-guid";
  BuildLamp();
  EXPECT_FALSE(link->linked);
  EXPECT_EQ(link->locale(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error linking L2L on Gauge: "));
}

TEST_F(LocaleLinkTest, TheGuidIsTriedBeforeThePath) {
  BuildLamp();
  // The path names the lamp while the guid set below is the source's, so the node found shows
  // which was used. The model exists already, so the test asks for the lookup itself through
  // UpdateLocale.
  auto* link = Link<LinkToLocale>("Source link", {0});
  At({1})->guid = engine::Guid::NewGuid();
  link->localeIndex.guid(At({1})->guid);
  link->UpdateLocale();
  EXPECT_EQ(link->locale(), At({1}));
}

TEST_F(LocaleLinkTest, ChangeValueByWritesAndRaisesTheValueThenTheChange) {
  auto* link = Link<LinkToProperty>("Dimmer");
  link->propertyName = Measurable::resistance;
  engine::Player::Run(1);
  // Both events write to one list, so the comparison below also checks their order. The listeners
  // are in place before the build, and a list of just two entries shows that linking raised
  // neither event.
  std::vector<std::string> heard;
  link->onValueChanged.AddListener([&heard](float v) { heard.push_back(std::to_string(v)); });
  link->valueChanged.AddListener([&heard] { heard.push_back("changed"); });
  BuildLamp();
  link->ChangeValueBy(0.5f);
  // 2 from the definition plus the change of 0.5.
  EXPECT_FLOAT_EQ(Value({0}, Measurable::resistance), 2.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(2.5f), "changed"}));
  EXPECT_FLOAT_EQ(link->currentValue(), 2.5f);
}

TEST_F(LocaleLinkTest, AfterARebuildOnlyTheNewNodeReachesTheLink) {
  auto* link = Link<LinkToProperty>("Dimmer");
  link->propertyName = Measurable::resistance;
  engine::Player::Run(1);
  int heard = 0;
  link->valueChanged.AddListener([&heard] { ++heard; });
  BuildLamp();
  // Holding this pointer keeps the old property alive after the rebuild, so it can still be
  // written to.
  const std::shared_ptr<PhysicalProperty> old = At({0})->GetProperty(Measurable::resistance);
  BuildLamp();
  // A link still listening to the old node would count this write.
  old->SetValue(9.0f);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(link->locale(), At({0}));
  At({0})->GetProperty(Measurable::resistance)->SetValue(4.0f);
  EXPECT_EQ(heard, 1);
}

TEST_F(LocaleLinkTest, WritesBeforeTheLinkWaitAndTheLastOneIsApplied) {
  auto* link = Link<LinkToProperty>("Dimmer");
  link->propertyName = Measurable::resistance;
  link->SetValue(5.0f);
  // Only one value is held, so 7 replaces 5.
  link->SetValue(7.0f);
  engine::Player::Run(1);
  BuildLamp();
  // The held value is written as frames run after the build, not by the build itself.
  engine::Player::Run(2);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::resistance), 7.0f);
}

TEST_F(LocaleLinkTest, ANodeWithoutThePropertyReadsZeroSkipsWritesAndLogsOnce) {
  auto* link = Link<LinkToProperty>("Tach");
  // A lamp has no speed. One read and two writes meet the gap below, yet a single warning is
  // logged.
  link->propertyName = Measurable::speed;
  BuildLamp();
  EXPECT_FLOAT_EQ(link->currentValue(), 0.0f);
  link->SetValue(3.0f);
  link->ChangeValueBy(1.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no property"), 1u);
}

TEST_F(LocaleLinkTest, StateSelectorsFollowTheModelThroughARebuild) {
  auto* link = Link<LinkToState>("Inducer");
  LocaleStateSelector running;
  running.state = StateName::active;
  link->states.push_back(running);
  int entered = 0;
  // push_back stored a copy, so the listener goes on the selector in the list; one added to the
  // local variable would not reach the link.
  link->states[0].onEnterState.AddListener([&entered] { ++entered; });
  engine::Player::Run(1);
  BuildLamp();
  At({0})->TransitionToState(StateName::active);
  EXPECT_EQ(entered, 1);
  const std::shared_ptr<Locale> old = At({0});
  BuildLamp();
  // The old node leaves the active state and enters it again. The count stays at 1 because the
  // selector has moved to the new node.
  old->TransitionToState(StateName::normal);
  old->TransitionToState(StateName::active);
  EXPECT_EQ(entered, 1);
  At({0})->TransitionToState(StateName::active);
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(link->currentState(), StateName::active);
}

TEST_F(LocaleLinkTest, ASelectorKeepsItsListenersWhenItsListGrows) {
  BuildLamp();
  std::vector<LocaleStateSelector> selectors(1);
  selectors[0].state = StateName::active;
  int entered = 0;
  selectors[0].onEnterState.AddListener([&entered] { ++entered; });
  selectors[0].SetLocale(At({0}));
  // Growing from one element to nine makes the vector move its elements to new storage after the
  // first selector has subscribed. A subscription bound to the old address would call into freed
  // memory; the event has to reach the listener from the new place.
  for (int i = 0; i < 8; ++i)
    selectors.emplace_back();
  At({0})->TransitionToState(StateName::active);
  EXPECT_EQ(entered, 1);
}

TEST_F(LocaleLinkTest, ALocaleLinkRaisesStateChangesOnceLinkedWhilePlaying) {
  auto* link = Link<LinkToLocale>("Pressure switch");
  int changes = 0;
  link->onStateChange.AddListener([&changes] { ++changes; });
  BuildLamp();
  At({0})->TransitionToState(StateName::active);
  EXPECT_EQ(changes, 1);
  BuildLamp();
  At({0})->TransitionToState(StateName::faulted);
  // A link that kept the old subscription, or subscribed twice to the new node, could bring this
  // to 3.
  EXPECT_EQ(changes, 2) << "moved to the new node, not doubled";
}

TEST_F(LocaleLinkTest, IsolateReachesTheDirectComponentChildrenOfAPlainNode) {
  BuildLamp();
  auto group = Locale::New();
  auto part = Locale::New<ElectricalComponent>();
  // The group is a plain node, so isolating it has to act on the terminals of the component below
  // it. Both nodes are made here and stand outside the built model.
  group->children.push_back(part);
  auto* link = Link<LinkToLocale>("Group");
  link->SetLocale(group);
  link->Isolate();
  for (const auto& terminal : part->terminals)
    EXPECT_EQ(terminal->currentState, StateName::isolated);
  link->Reconnect();
  for (const auto& terminal : part->terminals)
    EXPECT_EQ(terminal->currentState, StateName::normal);
}

TEST_F(LocaleLinkTest, ToggleFaultsFlipsBetweenFaultedAndNormal) {
  BuildLamp();
  auto* toggle = engine::SceneObject::Create("Fault")->AddComponent<ToggleFaults>();
  toggle->locale.indices = {0};
  // Each call looks at the node's present state: normal becomes faulted, and faulted becomes
  // normal.
  toggle->ToggleFault();
  EXPECT_EQ(At({0})->currentState, StateName::faulted);
  toggle->ToggleFault();
  EXPECT_EQ(At({0})->currentState, StateName::normal);
}

TEST_F(LocaleLinkTest, AConditionalReadsAPropertyLinksOwnValue) {
  auto* link = Link<LinkToProperty>("Burner");
  link->propertyName = Measurable::resistance;
  BuildLamp();
  // The value to compare with is given as text. The property path leads through the link to its
  // current value of 2, so "2" passes and "3" does not.
  InteractionSystem::InteractionConditional conditional(
      link, InteractionSystem::ConditionalComparator::EqualTo, "locale.currentValue", "2");
  EXPECT_TRUE(InteractionSystem::ConditionalTransition::IsConditionalPassed(conditional, ""));
  conditional.propertyValue = "3";
  EXPECT_FALSE(InteractionSystem::ConditionalTransition::IsConditionalPassed(conditional, ""));
}

TEST_F(LocaleLinkTest, AStepsStateWiringClearsAFaultThroughItsLink) {
  // As the sample's pressure switch: entering "Replace" calls ChangeState("normal") on the
  // link by its registered name.
  BuildLamp();
  At({0})->TransitionToState(StateName::faulted);
  auto* link = Link<LinkToLocale>("Pressure switch");
  auto* step = link->sceneObject()->AddComponent<InteractionSystem::ActionObject>();
  auto stuck = std::make_shared<InteractionSystem::InteractionState>("Stuck");
  auto replace = std::make_shared<InteractionSystem::InteractionState>("Replace");
  engine::StoredCall call;
  call.target = link;
  call.methodName = "ChangeState";
  // In string mode the call passes stringArgument to the method found by name on the target, the
  // same as link->ChangeState("normal").
  call.mode = engine::ListenerMode::String;
  call.stringArgument = "normal";
  replace->StateEntry.AddStoredCall(call);
  step->states = {stuck, replace};
  // The step is put in "Stuck" first, so that the move to "Replace" is a real entry and raises
  // StateEntry.
  step->changeState("Stuck");
  step->TransitionToState("Replace");
  EXPECT_EQ(At({0})->currentState, StateName::normal);
}

TEST_F(LocaleLinkTest, NamedLinksFollowTheSceneHierarchyWhenTheirNamesAreEmpty) {
  Definition d;
  d.Node("Relay", "K").Resistor("Lamp", 2);
  Build(d);
  // The object carries the node's name and its link has no name of its own, so the object's name
  // stands in as the first part of the path.
  engine::SceneObject* relay = engine::SceneObject::Create("K");
  relay->AddComponent<LinkToNamedLocale>();
  engine::SceneObject* contacts = engine::SceneObject::Create("Contacts", relay->transform());
  auto* link = contacts->AddComponent<LinkToNamedLocale>();
  EXPECT_EQ(link->NamePath(), (std::vector<std::string>{"K", "Contacts"}));
  link->LinkLocale();
  ASSERT_NE(link->locale(), nullptr);
  EXPECT_EQ(link->locale()->name, "Contacts");

  // A parent link with a name of its own no longer adds to the child's path, which shrinks to the
  // child's own name.
  relay->GetComponent<LinkToNamedLocale>()->localeName = {"Lamp"};
  EXPECT_EQ(link->NamePath(), (std::vector<std::string>{"Contacts"}));
}

TEST_F(LocaleLinkTest, ANamedStateLinkTogglesBetweenNormalAndItsState) {
  BuildLamp();
  auto* link = engine::SceneObject::Create("Lamp")->AddComponent<LinkToNamedState>();
  link->localeName = {"Lamp"};
  link->stateName = StateName::active;
  // Called by hand because this test runs no frames; the entry event below depends on it.
  link->RegisterListeners();
  int entered = 0;
  link->onEnterState.AddListener([&entered] { ++entered; });
  link->ToggleState();
  EXPECT_EQ(At({0})->currentState, StateName::active);
  EXPECT_EQ(entered, 1);
  link->ToggleState();
  EXPECT_EQ(At({0})->currentState, StateName::normal);
  // Neither normal nor the link's own state, so the toggle leaves it alone and a fault is not
  // cleared by accident.
  At({0})->TransitionToState(StateName::faulted);
  link->ToggleState();
  EXPECT_EQ(At({0})->currentState, StateName::faulted);
}

TEST_F(LocaleLinkTest, AMultiSwitchKeepsOneItemOn) {
  auto* multi = engine::SceneObject::Create("Switches")->AddComponent<MultiBoolSwitch>();
  auto* a = engine::SceneObject::Create("A")->AddComponent<LinkSwitchState>();
  auto* b = engine::SceneObject::Create("B")->AddComponent<LinkSwitchState>();
  std::vector<std::string> heard;
  multi->turnOnA.AddListener([&heard] { heard.push_back("on"); });
  multi->turnOffA.AddListener([&heard] { heard.push_back("off"); });
  // The first call turns A on. The second turns A off and then B on, in that order. The third
  // names the item that is already on, so it goes off and the slot is left empty.
  multi->activateNewItem(a);
  multi->activateNewItem(b);
  multi->activateNewItem(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"on", "off", "on", "off"}));
  EXPECT_EQ(multi->SourceA.get(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
