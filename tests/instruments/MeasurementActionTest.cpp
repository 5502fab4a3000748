/*
 * Exercises measurement points and the groups that wait for them. The first fixture covers the
 * text and mask forms of MeasurementType, the filter a point registers under, its extra points an
 * inch apart and its highlight. The second attaches multimeter leads to the children of a
 * MeasurementGroupAction and counts its completion event. Points do part of their setup in the
 * frame after they are made, so tests that use the registry or the highlight run one frame first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EngineEvent.h"
#include "engine/core/Log.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/MeasurementType.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/SimpleAction.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

class MeasurementActionTest : public InstrumentTest {};

TEST_F(MeasurementActionTest, TypesReadAndWriteTheirTextForm) {
  struct Case {
    MT type;
    std::string text;
  };
  // Combined types are written in the order of the enum's members, not in the order they were
  // joined: Length is given first in the last case but printed last.
  const std::vector<Case> cases = {
      {MT::Off, "Off"},
      {MT::Voltage, "Voltage"},
      {MT::DC_Current, "DC_Current"},
      {MT::Voltage | MT::Resistance, "Voltage, Resistance"},
      {MT::Length | MT::Voltage | MT::DC_Voltage, "Voltage, DC_Voltage, Length"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToString(c.type), c.text);
    // Starts from Off, so for the other types a parse that succeeds without writing its result is
    // caught.
    MT back = MT::Off;
    ASSERT_TRUE(TryParse(c.text, back)) << c.text;
    EXPECT_EQ(back, c.type) << c.text;
  }
  MT ignored = MT::Voltage;
  EXPECT_FALSE(TryParse("Volts", ignored));
  EXPECT_FALSE(TryParse("", ignored));
  EXPECT_EQ(ignored, MT::Voltage) << "a failed read leaves the value";
}

TEST_F(MeasurementActionTest, MasksMapPowersOfTwoOntoMembers) {
  struct Case {
    int32_t n;
    MT type;
  };
  // The lowest bit has no member: 1 maps to Off and the first member, Voltage, begins at 2. Zero,
  // negative numbers and 8192, one power beyond Length, also give Off, and IsValidMask is false
  // exactly where the result is Off.
  for (const Case c :
       {Case{1, MT::Off}, Case{2, MT::Voltage}, Case{4, MT::Resistance}, Case{8, MT::Current},
        Case{0, MT::Off}, Case{-5, MT::Off}, Case{4096, MT::Length}, Case{8192, MT::Off}}) {
    EXPECT_EQ(MeasurementMask::IntToMask(c.n), c.type) << c.n;
    EXPECT_EQ(MeasurementMask::IsValidMask(c.n), c.type != MT::Off) << c.n;
  }
  EXPECT_EQ(MeasurementMask::MaskToInt(MT::Current), 0);
}

TEST_F(MeasurementActionTest, APointRegistersUnderItsTypeText) {
  MeasurementAction* point = Point("Terminal", Node("T"), MT::Voltage | MT::DC_Voltage);
  engine::Player::Run(1);
  EXPECT_EQ(point->DeviceSnapFilter(), "Voltage, DC_Voltage");
  // The list is found by the complete text, so a point of combined type is filed under "Voltage,
  // DC_Voltage" as a single key. This is the reason for the warning checked below.
  const auto* list = InteractionSystem::InteractionManager::FilteredList("Voltage, DC_Voltage");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "no single probe type snaps to a combined type"));
}

TEST_F(MeasurementActionTest, ExtraPointsLieAnInchApartAndTheMiddleIsTheMark) {
  MeasurementAction* point = Point("Stud", nullptr, MT::Length);
  int marks = 0;
  // Listens on the original point, while the probe events below are raised on the extra ones. The
  // count thus shows which of them passes its event on.
  point->OnCorrectMark.AddListener(engine::Delegate<>([&marks] { ++marks; }));
  point->CreateNearbyMeasurements();
  ASSERT_EQ(point->m_NearbyMeasurements.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    engine::SceneObject* extra = point->m_NearbyMeasurements[static_cast<size_t>(i)].get();
    auto* action = extra->GetComponent<MeasurementAction>();
    EXPECT_EQ(action->id, "additional-measurement-" + std::to_string(i));
    EXPECT_EQ(action->Measurement, MT::Length);
    // Index 3 of the seven lies at the centre. Index 0 is at -3 * 0.0254 = -0.0762 and index 6 at
    // +0.0762, so the extras spread evenly to both sides of the mark.
    EXPECT_NEAR(extra->transform()->position().x, (i - 3) * 0.0254f, 1e-5f);
  }
  point->m_NearbyMeasurements[2]->GetComponent<MeasurementAction>()->OnProbeAttached.Raise();
  EXPECT_EQ(marks, 0);
  point->m_NearbyMeasurements[3]->GetComponent<MeasurementAction>()->OnProbeAttached.Raise();
  EXPECT_EQ(marks, 1) << "additional-measurement-3 is the correct mark";
}

TEST_F(MeasurementActionTest, TheBlinkColourFollowsTheStepAndItsMarks) {
  MeasurementAction* point = Point("Terminal", Node("T"));
  engine::Player::Run(1);
  struct Case {
    bool active, success, failure;
    engine::Color colour;
  };
  const engine::Color white{1, 1, 1, 1};
  // Failure outranks success and success outranks the active state, so with all three set the
  // failure colour wins. White is left for a point with none of them.
  const std::vector<Case> cases = {
      {true, false, false, point->activeColor},  {true, true, false, point->successColor},
      {true, true, true, point->failureColor},   {false, false, false, white},
      {false, true, false, point->successColor}, {false, false, true, point->failureColor},
  };
  for (const Case& c : cases) {
    point->activeAction(c.active);
    point->isSuccess = c.success;
    point->isFailure = c.failure;
    point->SetHighlightColor();
    EXPECT_EQ(point->_highlight->endColor, c.colour) << c.active << c.success << c.failure;
    // Only the end colour follows the state. The start colour of the blink must stay the point's
    // own in each case.
    EXPECT_EQ(point->_highlight->startColor, point->startColor);
  }
}

// A scene event sizes a point's highlight by its registered name, from the smallest shell
// at 0 to the largest at 1.
TEST_F(MeasurementActionTest, ASceneEventSizesTheHighlight) {
  MeasurementAction* point = Point("Terminal", Node("T"));
  engine::Player::Run(1);
  InteractionSystem::InteractionHighlight* highlight = point->_highlight.get();
  ASSERT_NE(highlight, nullptr);
  highlight->BeginBlink();  // the shell is made at the first blink
  ASSERT_NE(highlight->target.get(), nullptr);
  for (float size : {0.0f, 0.5f}) {
    engine::EngineEvent<> event;
    engine::StoredCall call;
    call.target = point;
    // The method is found at run time by this string, as in a saved scene. Renaming it without
    // keeping the registered name would still compile but would fail here.
    call.methodName = "SetHighlightSize";
    call.mode = engine::ListenerMode::Float;
    call.floatArgument = size;
    event.AddStoredCall(call);
    event.Invoke();
    // The size runs linearly between the limits: 0 gives minSize and 0.5 the midpoint of minSize
    // and maxSize.
    const float expected = highlight->minSize + (highlight->maxSize - highlight->minSize) * size;
    EXPECT_FLOAT_EQ(highlight->target->transform()->localScale().x, expected) << size;
  }
}

class MeasurementGroupTest : public InstrumentTest {
 protected:
  MeasurementGroupAction* Group(const std::vector<MeasurementAction*>& children) {
    auto* group = engine::SceneObject::Create("Group")->AddComponent<MeasurementGroupAction>();
    group->id = "measure";
    group->probeToolName = "Multimeter";
    group->measurementType = MT::Voltage;
    for (MeasurementAction* child : children)
      group->ChildActions.emplace_back(child);
    // The event name is the group's id followed by "Complete", so it has to change with the id set
    // above. Listening starts before a test initializes the group, so an early completion would be
    // counted as well.
    events->StartListening("measureComplete", engine::Delegate<>([this] { ++finished; }));
    return group;
  }
  int finished = 0;
};

TEST_F(MeasurementGroupTest, TwoLeadsOnOneNodeNeverFinishAGroup) {
  Multimeter* meter = MakeMultimeter();
  ToolManager::OpenTool("Multimeter");
  // One node is shared by two separate points. The leads then touch different children of the
  // group but have no second node to measure against.
  auto shared = Node("L1");
  MeasurementAction* a = Point("A", shared);
  MeasurementAction* b = Point("B", shared);
  MeasurementAction* c = Point("C", Node("N"));
  MeasurementGroupAction* group = Group({a, b, c});
  group->Initialize();
  meter->probes[0]->AttachToObject(a->sceneObject(), false);
  meter->probes[1]->AttachToObject(b->sceneObject(), false);
  EXPECT_EQ(finished, 0) << "both leads sit on children, but on one node";
  // Moving the second lead to the point on N puts the leads on two nodes. The group finishes
  // during the attach itself, as no frame is run before the check.
  meter->probes[1]->AttachToObject(c->sceneObject(), false);
  EXPECT_EQ(finished, 1);
}

TEST_F(MeasurementGroupTest, AChildThatIsNoPointIsSkippedAndLogged) {
  MakeMultimeter();
  MeasurementAction* a = Point("A", Node("L1"));
  auto* other =
      engine::SceneObject::Create("Door")->AddComponent<InteractionSystem::SimpleAction>();
  other->id = "door";
  MeasurementGroupAction* group = Group({a});
  // The door is added after a valid point. The group must drop only the door and keep the point,
  // so one bad entry does not stop the rest from working.
  group->ChildActions.emplace_back(other);
  group->Initialize();
  ASSERT_EQ(group->_measurementActions.size(), 1u);
  EXPECT_EQ(group->_measurementActions[0].get(), a);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "door is not a measurement point"));
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
