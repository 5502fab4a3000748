/*
 * Checks a tool made of two gauges: which gauge, hoses and door state belong to each combination
 * of blower door and duct blaster, and what the four displays then show. UpdateManometer applies a
 * set-up, and RefreshDisplays turns the values under the hoses into text. Since applying a set-up
 * with any equipment sends the hoses home, tests call UpdateManometer first and attach hoses with
 * Flow or Pressure afterwards, except where the recall itself is tested. The last test goes
 * through the opened tool and a trigger's state change instead of calling UpdateManometer.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "instruments/InstrumentsReport.h"
#include "instruments/ResnetManometer.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionState.h"
#include "tests/instruments/InstrumentTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// Two gauges with their hoses drawn on the ports, a blower door whose states are
// recorded, a duct blaster and eight probes (per gauge: two pressure hoses, two airflow).
class ResnetManometerTest : public InstrumentTest {
 protected:
  engine::SceneObject* Gauge(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* gauge = engine::SceneObject::Create(name, parent->transform());
    engine::SceneObject* body = engine::SceneObject::Create("manometer", gauge->transform());
    for (const char* tube :
         {"tube_lefttop", "tube_leftbottom", "tube_righttop", "tube_rightbottom"})
      engine::SceneObject::Create(tube, body->transform());
    return gauge;
  }
  // Returns the flags in the order left top, left bottom, right top, right bottom, which the
  // tables below follow. They are the tubes' own flags, so a tube can read true while its gauge is
  // hidden.
  static std::array<bool, 4> Tubes(engine::SceneObject* gauge) {
    std::array<bool, 4> on{};
    const char* names[] = {"manometer/tube_lefttop", "manometer/tube_leftbottom",
                           "manometer/tube_righttop", "manometer/tube_rightbottom"};
    for (size_t i = 0; i < 4; ++i)
      on[i] = gauge->transform()->Find(names[i])->sceneObject()->activeSelf();
    return on;
  }
  static WorldSpaceText* Text(engine::SceneObject* parent, const std::string& name) {
    return engine::SceneObject::Create(name, parent->transform())->AddComponent<WorldSpaceText>();
  }

  void SetUp() override {
    InstrumentTest::SetUp();
    // A model with a single node, At({0}), which serves as the main body in the pressure test.
    Build(Electrical::testing::Definition().Node("Locale", "Mainbody"));
    MakeGauges();
  }

  void MakeGauges() {
    // Null on the first call. On later calls the old objects go at once, before new ones with the
    // same names are made.
    for (engine::SceneObject* old : {gauges ? gauges->sceneObject() : nullptr, door, blaster}) {
      if (old != nullptr) engine::Object::DestroyImmediate(old);
    }
    engine::SceneObject* object = engine::SceneObject::Create("Gauges");
    // Inactive while it is being filled, so that the tool finds its gauges, displays, hoses, door
    // and blaster in place when it is switched on.
    object->SetActive(false);
    gauges = object->AddComponent<ResnetManometer>();
    gauges->toolName = "Resnet";
    engine::SceneObject* left = Gauge(object, "Left");
    engine::SceneObject* right = Gauge(object, "Right");
    gauges->manometerLeft = left;
    gauges->manometerRight = right;
    gauges->displayLeftA = Text(left, "LA");
    gauges->displayLeftB = Text(left, "LB");
    gauges->displayRightA = Text(right, "RA");
    gauges->displayRightB = Text(right, "RB");
    for (int i = 0; i < 8; ++i) {
      // Gives hoses 0 and 1 pressure and 2 and 3 airflow on the left gauge, then 4 and 5 pressure
      // and 6 and 7 airflow on the right. Flow and Pressure must be called with an index of the
      // matching kind.
      const MT type = (i % 4) < 2 ? MT::Refrigerant_Pressure : MT::Current;
      Probe* hose = AddProbe(gauges, "Hose " + std::to_string(i), type);
      hose->transform()->SetParent((i < 4 ? left : right)->transform());
      gauges->probes.push_back(hose);
    }
    door = engine::SceneObject::Create("Blower door");
    auto* action = door->AddComponent<InteractionSystem::ActionObject>();
    for (const char* name : {"Off", "Suck", "Blow"}) {
      auto state = std::make_shared<InteractionSystem::InteractionState>(name);
      // A copy for the listener to keep; it runs long after the loop has ended.
      const std::string entered = name;
      state->StateEntry.AddListener(
          engine::Delegate<>([this, entered] { states.push_back(entered); }));
      action->states.push_back(state);
    }
    blaster = engine::SceneObject::Create("Duct blaster");
    gauges->blowerDoor = door;
    gauges->ductBlaster = blaster;
    object->SetActive(true);
    engine::Player::Run(1);
    Load(gauges);
    gauges->InitializeResnetManometer();
  }

  // Airflow (current) on a node under hose `index`.
  void Flow(size_t index, float cfm) {
    const std::shared_ptr<Locale> node = Node("Zone " + std::to_string(index));
    // Puts the value straight into the node's properties, so no solve is needed. Calling Flow
    // again for the same hose makes a new node and point and moves the hose there.
    node->properties.insert_or_assign(Measurable::current, PhysicalProperty::New(node, cfm));
    MeasurementAction* point = Point("Port " + std::to_string(index), node, MT::Current);
    gauges->probes[index]->AttachToObject(point->sceneObject(), false);
  }
  // Does for pressure what Flow does for airflow; meant for hoses 0, 1, 4 and 5.
  void Pressure(size_t index, float pa) {
    const std::shared_ptr<Locale> node = Node("Zone " + std::to_string(index));
    node->properties.insert_or_assign(Measurable::pressure, PhysicalProperty::New(node, pa));
    MeasurementAction* point =
        Point("Port " + std::to_string(index), node, MT::Refrigerant_Pressure);
    gauges->probes[index]->AttachToObject(point->sceneObject(), false);
  }

  ResnetManometer* gauges = nullptr;
  engine::SceneObject* door = nullptr;
  engine::SceneObject* blaster = nullptr;
  std::vector<std::string> states;
};

TEST_F(ResnetManometerTest, SetUpFollowsTheBlowerDoorAndTheDuctBlaster) {
  struct Case {
    bool door, blaster, left, right;
    std::array<bool, 4> leftTubes, rightTubes;
    std::string state;
    bool reset;
  };
  // The tubes as Gauge creates them, all active. A row with this value expects that gauge's tubes
  // to be left alone.
  const std::array<bool, 4> untouched{true, true, true, true};
  for (const Case& c :
       {Case{false, false, false, true, untouched, untouched, "", false},
        Case{true, false, false, true, untouched, {false, true, true, false}, "Suck", true},
        Case{false, true, true, false, {true, false, true, false}, untouched, "Off", true},
        Case{true,
             true,
             true,
             true,
             {true, false, true, false},
             {true, true, false, false},
             "Blow",
             true}}) {
    // Each row needs fresh gauges, because UpdateManometer switches tubes off and the next row's
    // "untouched" would no longer mean all on.
    MakeGauges();
    door->SetActive(c.door);
    blaster->SetActive(c.blaster);
    // One hose on each gauge, so that a recall shows on both sides, even on a gauge that the
    // set-up hides.
    Pressure(0, 1.0f);
    Pressure(5, 1.0f);
    states.clear();
    gauges->UpdateManometer();
    const std::string label = std::to_string(c.door) + std::to_string(c.blaster);
    EXPECT_EQ(gauges->manometerLeft->activeSelf(), c.left) << label;
    EXPECT_EQ(gauges->manometerRight->activeSelf(), c.right) << label;
    EXPECT_EQ(Tubes(gauges->manometerLeft.get()), c.leftTubes) << label;
    EXPECT_EQ(Tubes(gauges->manometerRight.get()), c.rightTubes) << label;
    // Exactly one state may be entered for a set-up, and none at all when neither device is there.
    EXPECT_EQ(states,
              c.state.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.state})
        << label;
    // Anything set up sends the probes home; nothing set up leaves them on their ports.
    EXPECT_EQ(gauges->probes[0]->isAttached(), !c.reset) << label;
    EXPECT_EQ(gauges->probes[5]->isAttached(), !c.reset) << label;
  }
}

TEST_F(ResnetManometerTest, RightAirflowIsClampedTheLeftIsNot) {
  door->SetActive(true);
  blaster->SetActive(true);
  // Comes before the hoses are attached, because applying the set-up would send them home again.
  gauges->UpdateManometer();
  struct Case {
    float in, out;
    std::string left, right;
  };
  // Airflow is the second hose minus the first. 150 - 200 = -50 shows as it is on the left but as
  // 0 on the right, and 7000 on the right stops at 6200.
  for (const Case& c :
       {Case{0.0f, 300.0f, "300 CFM", "300 CFM"}, Case{200.0f, 150.0f, "-50 CFM", "0 CFM"},
        Case{0.0f, 7000.0f, "7000 CFM", "6200 CFM"}}) {
    Flow(2, c.in);
    Flow(3, c.out);
    Flow(6, c.in);
    Flow(7, c.out);
    gauges->RefreshDisplays();
    EXPECT_EQ(gauges->displayLeftB->text, c.left) << c.in << " " << c.out;
    EXPECT_EQ(gauges->displayRightB->text, c.right) << c.in << " " << c.out;
  }
}

TEST_F(ResnetManometerTest, PressuresFallBackToTheMainBodyThenToTheLeftGauge) {
  door->SetActive(true);
  blaster->SetActive(true);
  gauges->UpdateManometer();
  Pressure(0, -10.0f);
  Pressure(1, 15.0f);
  // The model has no node 9, so there is no main body to fall back to.
  gauges->mainbodyPsiLocale.indices = {9};
  gauges->RefreshDisplays();
  // Without a main body the right gauge repeats the left gauge's channels.
  EXPECT_EQ(gauges->displayLeftA->text, "25 Pa");
  // The left channel is hose 1 minus hose 0: 15 - (-10) = 25. The right hoses are off their ports,
  // so the right gauge shows the same 25.
  EXPECT_EQ(gauges->displayRightA->text, "25 Pa");
  EXPECT_EQ(InstrumentsReport::Display(gauges), "25 Pa | 0 CFM | 25 Pa | 0 CFM");
  // With one, a hose off its port reads the main body.
  gauges->mainbodyPsiLocale.indices = {0};
  At({0})->properties.insert_or_assign(Measurable::pressure, PhysicalProperty::New(At({0}), 4.0f));
  // Hose 5 reads 9 while hose 4 stays off its port and takes the main body's 4, which makes 9 - 4
  // = 5.
  Pressure(5, 9.0f);
  gauges->RefreshDisplays();
  EXPECT_EQ(gauges->displayRightA->text, "5 Pa");
  // A hidden gauge leaves the report.
  blaster->SetActive(false);
  // With the door alone the left gauge is hidden and the hoses go home. Both right pressures then
  // come from the main body, so the report holds one pair with 4 - 4 = 0.
  gauges->UpdateManometer();
  gauges->RefreshDisplays();
  EXPECT_EQ(InstrumentsReport::Display(gauges), "0 Pa | 0 CFM");
}

TEST_F(ResnetManometerTest, ATriggerStateChangeUpdatesTheSetUpATenthOfASecondLater) {
  std::vector<std::shared_ptr<InteractionSystem::InteractionState>> entered;
  for (const char* id : {"BlowerDoorTrigger", "DuctBlasterTrigger"}) {
    auto* trigger =
        engine::SceneObject::Create(id)->AddComponent<InteractionSystem::ActionObject>();
    trigger->id = id;
    for (const char* name : {"TurnOn", "TurnOff"}) {
      trigger->states.push_back(std::make_shared<InteractionSystem::InteractionState>(name));
    }
    // Keeps the "TurnOn" state of each trigger: index 0 is the door's, index 1 the blaster's.
    entered.push_back(trigger->states[0]);
  }
  // The door is still active, so the tool opens in the door set-up with the left gauge hidden.
  // That makes the gauge's later appearance the sign of an update.
  blaster->SetActive(false);
  ToolManager::OpenTool("Resnet");
  EXPECT_FALSE(gauges->manometerLeft->activeSelf());
  // The duct blaster is set up and its trigger turns on.
  blaster->SetActive(true);
  entered[1]->Enter();
  EXPECT_FALSE(gauges->manometerLeft->activeSelf()) << "not at once";
  // The 60 frames are an upper limit; the run ends as soon as the left gauge appears.
  EXPECT_TRUE(engine::Player::RunUntil([this] { return gauges->manometerLeft->activeSelf(); }, 60));
  EXPECT_EQ(states.back(), "Blow");
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
