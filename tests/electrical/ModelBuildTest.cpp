/*
 * Checks how a JSON system definition becomes a live model, covering node creation, property,
 * state and transition records, wiring, links between properties, and rebuilds. Most tests fill a
 * Definition, pass it to Build, then look nodes up by index path with At, Term or Value; the
 * parametric test calls the builder directly. Paths count the nodes in the order the definition
 * added them, so inserting a node shifts the indices used by later wires and expectations. Several
 * expected values come from the solve that follows the build, so they also depend on the circuit
 * being closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/SystemModule.h"
#include "electrical/build/ModelBuilder.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/StateTransition.h"
#include "engine/reflect/TypeBuilder.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {

// A container made by name: a source and a component as direct children, and a component
// one level deeper.
class TestPanel : public Locale {
 protected:
  // The base setup runs first, then the children are added. Deep hangs below an unnamed Locale,
  // which makes it a grandchild of the panel, so a test can tell direct children from the rest.
  void Setup() override {
    Locale::Setup();
    AddChild<Source>()->name = "Supply";
    AddChild<ElectricalComponent>()->name = "Heater";
    AddChild<Locale>()->AddChild<ElectricalComponent>()->name = "Deep";
  }
};

namespace {

// A node that the builder must keep after the plain ones.
class ParametricStandIn : public Locale {
 public:
  // This answer alone sets the class apart from a plain Locale, so the ordering test depends on
  // nothing else.
  bool isParametric() const override { return true; }
};

class ModelBuildTest : public CircuitTest {};

// The ghost is written at index 1 and R at index 2, but no locale is made for the ghost, so R ends
// up at index 1. The wires use that final index. The current of 12 V / 10 ohm = 1.2 A shows that
// they reached R.
TEST_F(ModelBuildTest, AnUnknownTypeIsSkippedAndLaterPathsMoveUp) {
  Definition d;
  d.Source("V", 12).Node("NoSuchType", "ghost").Resistor("R", 10);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});  // now to R, the node after the ghost
  Build(d);
  ASSERT_EQ(controller->locales.size(), 2u);
  EXPECT_EQ(At({1})->name, "R");
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 1.2f);
  EXPECT_TRUE(controller->systemReady);
}

// The parametric node is added first on purpose: plain appending would leave it at the front. The
// plain nodes must also keep their own order of arrival.
TEST_F(ModelBuildTest, ParametricNodesComeAfterThePlainOnesWhateverTheOrder) {
  auto plain1 = Locale::New();
  auto plain2 = Locale::New();
  auto parametric = Locale::New<ParametricStandIn>();
  LocaleDatum record;
  ModelBuilder::AddNewLocale(*controller, parametric, record);
  ModelBuilder::AddNewLocale(*controller, plain1, record);
  ModelBuilder::AddNewLocale(*controller, plain2, record);
  EXPECT_EQ(controller->locales,
            (std::vector<std::shared_ptr<Locale>>{plain1, plain2, parametric}));
}

// With no nodes, the ready flag stays false and the ready event does not fire either, so listeners
// are not told of an empty model.
TEST_F(ModelBuildTest, AnEmptyDefinitionIsNeverReady) {
  int ready = 0;
  controller->onSystemReady.Add([&] { ++ready; });
  Build(std::string("{\"locales\":[]}"));
  EXPECT_FALSE(controller->systemReady);
  EXPECT_EQ(ready, 0);
}

// Six records act on one component. An unknown name and an unknown type are passed over, a record
// of another kind replaces the property, and an absent one is added. Speed is named twice but
// counts once, since properties are keyed by their measurable.
TEST_F(ModelBuildTest, PropertyRecordsAddReplaceSetOrKeep) {
  // The component's resistance is a Resistance, its pd a Pd; the source's pd is plain.
  Definition d;
  d.Node("ElectricalComponent", "R",
         "\"propertyValues\":[{\"name\":\"nope\",\"value\":1,\"type\":0},"
         "{\"name\":\"resistance\",\"value\":7,\"type\":6},"
         "{\"name\":\"resistance\",\"value\":50,\"type\":0},"
         "{\"name\":\"speed\",\"value\":3,\"type\":2},"
         "{\"name\":\"speed\",\"value\":9,\"type\":2},"
         "{\"name\":\"temperature\",\"value\":4,\"type\":0}]");
  d.Source("V", 5);
  Build(d);
  auto r = At({0});
  const auto resistance = r->GetProperty(Measurable::resistance);
  // typeid compares the exact dynamic type. A cast to PhysicalProperty would succeed for a
  // Resistance too and so would not show the replacement.
  EXPECT_EQ(typeid(*resistance), typeid(PhysicalProperty));  // another kind: replaced
  EXPECT_FLOAT_EQ(resistance->GetValue(), 50.0f);
  EXPECT_NE(r->GetProperty<TickableDependentPhysicalProperty>(Measurable::speed), nullptr);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::temperature), 4.0f);  // absent: added
  EXPECT_EQ(r->properties.size(), 5u);                         // "nope" and type 6 made nothing

  // The same plain kind keeps its object and takes the value.
  Definition again;
  again.Source("V", 24);
  Build(again);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::pd), 24.0f);
  EXPECT_EQ(typeid(*At({0})->GetProperty(Measurable::pd)), typeid(PhysicalProperty));
}

// Node A takes one good record among three unusable ones, B compares two properties, and C repeats
// a transition its type already has.
TEST_F(ModelBuildTest, TransitionRecordsAddTheirReverseOrADualTransition) {
  const std::string plain =
      "{\"frm\":\"normal\",\"to\":\"active\",\"condition\":\"greaterThan\",\"metric\":5,"
      "\"property\":\"pd\",\"reciprocal\":true}";
  const std::string dual =
      "{\"frm\":\"normal\",\"to\":\"active\",\"condition\":\"greaterThan\",\"metric\":5,"
      "\"property\":\"pd\",\"metricProperty\":\"temperature\",\"reciprocal\":true}";
  // Each record fails for its own reason: the state unsealed, the condition bigger, and the
  // property speed cannot be resolved on this component. The exact count of one transition below
  // shows that all three were dropped.
  const std::string broken =
      "{\"frm\":\"normal\",\"to\":\"unsealed\",\"condition\":\"greaterThan\",\"property\":\"pd\"},"
      "{\"frm\":\"normal\",\"to\":\"active\",\"condition\":\"bigger\",\"property\":\"pd\"},"
      "{\"frm\":\"normal\",\"to\":\"active\",\"condition\":\"lessThan\",\"property\":\"speed\"}";
  Definition d;
  d.Node("ElectricalComponent", "A", "\"stateTransitions\":[" + plain + "," + broken + "]");
  d.Node("ElectricalComponent", "B",
         "\"propertyValues\":[{\"name\":\"temperature\",\"value\":1}],\"stateTransitions\":[" +
             dual + "]");
  // The source makes normal -> active on pd itself: the record repeats it and adds nothing.
  d.Node("Source", "C", "\"stateTransitions\":[" + plain + "]");
  Build(d);

  auto a = At({0});
  // The size is asserted before indexing, because reading element 0 of an empty vector is
  // undefined.
  ASSERT_EQ(a->GetState(StateName::normal)->transitions.size(), 1u);
  const auto& forward = *a->GetState(StateName::normal)->transitions[0];
  EXPECT_EQ(forward.condition, ThresholdCondition::greaterThan);
  EXPECT_FLOAT_EQ(forward.metric, 5.0f);
  ASSERT_EQ(a->GetState(StateName::active)->transitions.size(), 1u);
  const auto& back = *a->GetState(StateName::active)->transitions[0];
  // The reverse of greaterThan includes equality, so the two conditions leave no gap. At a pd of
  // exactly 5, 5 > 5 fails and 5 <= 5 holds, which returns the part to normal.
  EXPECT_EQ(back.condition, ThresholdCondition::lessOrEqual);
  EXPECT_EQ(back.toState.lock(), a->GetState(StateName::normal));

  auto b = At({1});
  ASSERT_EQ(b->GetState(StateName::normal)->transitions.size(), 1u);
  EXPECT_NE(dynamic_cast<StateTransitionDualProperty*>(
                b->GetState(StateName::normal)->transitions[0].get()),
            nullptr);
  // The dual record also asks for a reciprocal, yet it gets no reverse transition.
  EXPECT_TRUE(b->GetState(StateName::active)->transitions.empty());

  auto c = At({2});
  EXPECT_EQ(c->GetState(StateName::normal)->transitions.size(), 1u);
  EXPECT_EQ(c->GetState(StateName::active)->transitions.size(), 1u);
}

// State 0 is normal, which the Locale already has, so its record only updates the editor position.
// State 4 is new and brings the total to two.
TEST_F(ModelBuildTest, StateRecordsReuseExistingStates) {
  Definition d;
  d.Node("Locale", "N",
         "\"states\":[{\"stateName\":0,\"cachedEditorPosition\":[3,4]},{\"stateName\":4}]");
  Build(d);
  auto n = At({0});
  EXPECT_EQ(n->states.size(), 2u);  // normal reused, unsealed added
  EXPECT_FLOAT_EQ(n->GetState(StateName::normal)->cachedEditorPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(n->GetState(StateName::normal)->cachedEditorPosition.y, 4.0f);
  EXPECT_NE(n->GetState(StateName::unsealed), nullptr);
}

// Link order matters beyond this test: path sensing walks connections in order, so a change here
// would reorder the sensed paths.
TEST_F(ModelBuildTest, ConnectionsAreMadeFromTheLastToTheFirst) {
  Definition d;
  d.Resistor("X", 1).Resistor("A", 1).Resistor("B", 1);
  d.Wire({0, 0}, {1, 0}).Wire({0, 0}, {2, 0});
  Build(d);
  // X.T0's links: its parent, then B (the last record), then A.
  const auto links = Term(0, 0)->connections();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[1], std::shared_ptr<Locale>(Term(2, 0)));
  EXPECT_EQ(links[2], std::shared_ptr<Locale>(Term(1, 0)));
  // The resolved ends are remembered with their GUIDs.
  const LocaleConnection& first = controller->systemDefinition->localeConnections[0];
  EXPECT_EQ(first.startLocale.lock(), std::shared_ptr<Locale>(Term(0, 0)));
  EXPECT_EQ(first.FinishGuid(), Term(1, 0)->guid);
}

TEST_F(ModelBuildTest, AnEntanglementIsOneWay) {
  Definition d;
  d.Resistor("Master", 1).Resistor("Slave", 1);
  d.Wire({0}, {1}, "\"isEntanglement\":true");
  Build(d);
  auto master = At({0});
  auto slave = At({1});
  EXPECT_FALSE(master->IsConnectedTo(slave.get()));  // coupled, not wired
  // The master moves first and takes the slave along. The slave then moves to a different state,
  // so a link running both ways would show up as a change in the master.
  master->TransitionToState(StateName::faulted);
  EXPECT_EQ(slave->currentState, StateName::faulted);
  slave->TransitionToState(StateName::active);
  EXPECT_EQ(master->currentState, StateName::faulted);
}

// The first link gives speed = 6 V x 2 = 12. The second is refused because resistance is not a
// dependent property, the third because no node has index 5.
TEST_F(ModelBuildTest, PropertyConnectionsLinkDependentSinksOnly) {
  Definition d;
  d.Source("V", 6);
  d.Node("ElectricalComponent", "Fan", Definition::Property("speed", 0, 1));
  d.extra =
      "\"propertyConnections\":["
      "{\"sourceLocale\":[0],\"sourceName\":\"pd\",\"sinkLocale\":[1],\"sinkName\":\"speed\","
      "\"constants\":[2]},"
      "{\"sourceLocale\":[0],\"sourceName\":\"pd\",\"sinkLocale\":[1],\"sinkName\":\"resistance\"},"
      "{\"sourceLocale\":[5],\"sourceName\":\"pd\",\"sinkLocale\":[1],\"sinkName\":\"speed\"}]";
  Build(d);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::speed), 12.0f);
  // The refused links changed nothing.
  EXPECT_EQ(At({1})->GetProperty<DependentPhysicalProperty>(Measurable::speed)->dependentOn.size(),
            1u);
  EXPECT_EQ(typeid(*At({1})->GetProperty(Measurable::resistance)), typeid(Resistance));
}

TEST_F(ModelBuildTest, ContainersGiveTheirDirectChildrenToTheSolve) {
  Definition d;
  d.Node("TestPanel", "Panel").Resistor("Ignored", 1);
  // Each node is held as JSON text, so the extra field is spliced in just before its closing
  // brace.
  d.nodes.back().insert(d.nodes.back().size() - 1, ",\"MNAignore\":true");
  Build(d);
  ASSERT_EQ(controller->allSources.size(), 1u);
  EXPECT_EQ(controller->allSources[0]->name, "Supply");
  ASSERT_EQ(controller->allComponents.size(), 1u);
  EXPECT_EQ(controller->allComponents[0]->name, "Heater");  // not Deep, not Ignored
  // Supply and Heater bring two terminals each; those of Deep and Ignored are left out.
  EXPECT_EQ(controller->allTerminals.size(), 4u);
}

TEST_F(ModelBuildTest, ARebuildReplacesTheWholeModel) {
  Definition d;
  d.Source("V", 12).Resistor("R", 12);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  // A weak pointer is needed here: a shared one would keep the old source alive and expired()
  // could not become true.
  const std::weak_ptr<Locale> old = At({0});
  int ready = 0;
  // Added after the first build, so the count covers the rebuild alone.
  controller->onSystemReady.Add([&] { ++ready; });
  controller->BuildSystem();
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(ready, 1);
  // One source, not two: the rebuild clears the lists instead of appending to them.
  EXPECT_EQ(controller->sources.size(), 1u);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 1.0f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

// Registration lets a definition create the panel by name. Without it, the container test's node
// would be skipped like any unknown type.
QV_REGISTER_TYPES(ElectricalBuildTestTypes) {
  engine::RegisterClass<Quorvanta::Electrical::testing::TestPanel>(
      "Quorvanta.Electrical.TestPanel", Quorvanta::kSystemModule, registry)
      .Base<Quorvanta::Electrical::Locale>();
}
