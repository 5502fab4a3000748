/*
 * Checks wires in a diagram: when they bind to terminals, when they animate, which colour each
 * call gives and what destroying them undoes. The flow and binding tests place icons over model
 * nodes, make a wire from a record and then change currents in the model, which the wire hears
 * through its listeners. The colour tests use loose wires, which need no ends in the model. The
 * marker position tests at the end call a static function and need no diagram.
 */
#include <gtest/gtest.h>

#include "core/scenario/ActivityController.h"
#include <string>
#include "electrical/SystemController.h"
#include "instruments/GlobalWireUtility.h"
#include "tests/diagrams/DiagramFixture.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

class DiagramWireTest : public DiagramTest {
 protected:
  // Icons for the lamp and the heater and one wire from the lamp's T1 to the heater's T0.
  DiagramWire& LampToHeater() {
    Icon(0, {2, 2});
    Icon(1, {10, 2});
    return view->MakeNewWire(Record({0}, 1, {1}, 0));
  }
};

TEST_F(DiagramWireTest, FlowNeedsCurrentAboveTheThresholdAtBothEnds) {
  struct Case {
    float start;
    float end;
    bool flows;
  };
  DiagramWire& wire = LampToHeater();
  ASSERT_TRUE(wire.listening());
  // The cases place the threshold between 0.005 and 0.011. The pair at -0.5 is large in size yet
  // does not flow, so the sign counts too.
  for (const Case& c : {Case{0.02f, 0.005f, false}, Case{0.02f, 0.011f, true},
                        Case{-0.5f, -0.5f, false}, Case{0.5f, 0.5f, true}}) {
    SCOPED_TRACE(std::to_string(c.start) + " / " + std::to_string(c.end));
    // Set both ends before checking: between the two calls the wire still sees one value from the
    // previous case.
    SetCurrent(0, 1, c.start);
    SetCurrent(1, 0, c.end);
    EXPECT_EQ(wire.animating, c.flows);
  }
}

TEST_F(DiagramWireTest, AFlowChangeAsksForOneRedraw) {
  DiagramWire& wire = LampToHeater();
  // Clears the request left over from making the wire, so that a dirty flag seen later comes from
  // the change in flow.
  view->RedrawDiagramWires();
  SetCurrent(0, 1, 1);
  SetCurrent(1, 0, 1);
  EXPECT_TRUE(wire.animating);
  EXPECT_TRUE(view->diagramWiresDirty);
  view->RedrawDiagramWires();
  SetCurrent(0, 1, 2);  // still flowing: no redraw
  EXPECT_FALSE(view->diagramWiresDirty);
}

TEST_F(DiagramWireTest, StripesCycleFromFreshCounters) {
  DiagramWire& wire = Loose({0, 0}, {5, 0}, {kRed, kWhite});
  std::vector<engine::Color> got;
  // Seven calls cover two full stripes of the default length three and the start of the next:
  // three red, three white, then red again.
  for (int i = 0; i < 7; ++i)
    got.push_back(wire.GetColor());
  EXPECT_EQ(got, (std::vector<engine::Color>{kRed, kRed, kRed, kWhite, kWhite, kWhite, kRed}));
}

TEST_F(DiagramWireTest, AStripeLengthOfZeroChangesColourOnEveryCall) {
  DiagramWire& wire = Loose({0, 0}, {5, 0}, {kRed, kWhite});
  wire.data->stripeLength = 0;
  // With the default length the first call still gives the first colour; with zero it has already
  // moved on to the second.
  EXPECT_EQ(wire.GetColor(), kWhite);
  EXPECT_EQ(wire.GetColor(), kRed);
  EXPECT_EQ(wire.GetColor(), kWhite);
}

TEST_F(DiagramWireTest, AnEmptyColourListIsWhiteWhateverTheType) {
  DiagramWire& wire = Loose({0, 0}, {5, 0}, {});
  wire.data->wireType = Instruments::WireType::Hot_Main;
  // The empty list decides before the wire type does, so Hot_Main does not bring in the region's
  // colours.
  EXPECT_EQ(wire.GetColor(), kWhite);
  EXPECT_EQ(wire.stripeIndex, -1);
  EXPECT_EQ(wire.GetColorNoIncrement(), kWhite);
}

TEST_F(DiagramWireTest, TypedWiresTakeTheRegionsColoursAndUnknownTypesTheirOwn) {
  DiagramWire& wire = Loose({0, 0}, {5, 0}, {kRed});
  wire.data->wireType = Instruments::WireType::Hot_Main;
  // The expected colour is looked up rather than written down, so the test does not depend on the
  // region in force. The assert guards table[0] against an empty table.
  const auto table = Instruments::GlobalWireUtility::GetColor(Instruments::WireType::Hot_Main,
                                                              ActivityController::GetRegion());
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(wire.GetColor(), table[0]);
  wire.data->wireType = static_cast<Instruments::WireType>(42);
  EXPECT_EQ(wire.GetColorNoIncrement(), kRed);
}

TEST_F(DiagramWireTest, EndsThatDoNotResolveLeaveTheWireUnbound) {
  Icon(0, {2, 2});
  Icon(1, {10, 2});
  struct Case {
    std::vector<int32_t> start;
    int32_t startTerm;
  };
  // Four ways for a start not to resolve: a terminal past the last, a negative terminal, a node
  // index beyond the three in the model, and an empty path. The other end resolves each time.
  for (const Case& c : {Case{{0}, 2}, Case{{0}, -1}, Case{{7}, 0}, Case{{}, 0}}) {
    DiagramWire& wire = view->MakeNewWire(Record(c.start, c.startTerm, {1}, 0));
    EXPECT_FALSE(wire.bound());
    EXPECT_FALSE(wire.listening());
  }
  EXPECT_EQ(view->localeOverlays[0]->numWires, 0);
  EXPECT_EQ(view->localeOverlays[1]->numWires, 4);  // each end bound counts
  // A wire that is not bound must leave no mark, so each row may hold nothing but dots.
  const auto rows = Draw();
  for (const auto& row : rows)
    EXPECT_EQ(row.find_first_not_of('.'), std::string::npos) << row;
}

TEST_F(DiagramWireTest, DestroyingAWireGivesItsEndsBack) {
  DiagramWire& wire = LampToHeater();
  EXPECT_EQ(view->localeOverlays[0]->numWires, 1);
  // The wire reference must not be used after this call, so the checks below read the icons'
  // counts instead.
  view->DestroyWire(&wire);
  EXPECT_EQ(view->localeOverlays[0]->numWires, 0);
  EXPECT_EQ(view->localeOverlays[1]->numWires, 0);
}

TEST_F(DiagramWireTest, ADestroyedDiagramHearsNoLaterEvents) {
  LampToHeater();
  view.reset();
  // Every event the diagram listened to fires after it is gone.
  SetCurrent(0, 1, 3);
  SetCurrent(1, 0, 3);
  At({0})->TransitionToState(Electrical::StateName::faulted);
  At({2})->TransitionToState(Electrical::StateName::active);
  controller->onSystemReady.Raise();
  controller->BuildSystem();
  // Nothing is left to compare. A listener still registered would have been called on a diagram
  // that no longer exists, so reaching this point is the result.
  SUCCEED();
}

TEST_F(DiagramWireTest, TheWireBindsOnceItsIconsHaveTheirTerminals) {
  // An icon bound to a node without terminals never has them ready.
  Icon(0, {2, 2});
  // Both ends sit on the one icon, at terminals 0 and 1, which is why its count is 2.
  DiagramWire& wire = view->MakeNewWire(Record({0}, 0, {0}, 1));
  EXPECT_TRUE(wire.listening());
  EXPECT_EQ(view->localeOverlays[0]->numWires, 2);
}

struct RotationCase {
  float rotation;
  engine::Vector2 square;
};

class DiagramTerminalTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(DiagramTerminalTest, TheMarkerSquareFollowsTheIconsRotation) {
  const auto got =
      DiagramTerminal::DiagramNormalizedPosition({10, 4}, {3, 2}, GetParam().rotation, {1, 0.5f});
  EXPECT_EQ(got.x, GetParam().square.x);
  EXPECT_EQ(got.y, GetParam().square.y);
}

// The anchor is {1, 0.5} on an icon of size {3, 2} at {10, 4}. At 0 degrees that gives 10 + 1*3 =
// 13 and 4 + 0.5*2 = 5. At 180 the x anchor turns to 0, giving 10 and 5. The case of 359 expects
// the same square as 270, so the angle is not rounded to the nearest quarter turn.
INSTANTIATE_TEST_SUITE_P(Rotations, DiagramTerminalTest,
                         ::testing::Values(RotationCase{0, {13, 5}}, RotationCase{90, {11, 6}},
                                           RotationCase{180, {10, 5}}, RotationCase{270, {11, 4}},
                                           RotationCase{359, {11, 4}}),
                         [](const ::testing::TestParamInfo<RotationCase>& info) {
                           // Test names must differ within the suite; the cast drops any fraction,
                           // so two rotations in the same whole degree would clash.
                           return "Degrees" + std::to_string(static_cast<int>(info.param.rotation));
                         });

TEST(DiagramTerminalClampTest, AnchorsOutsideTheIconAreClamped) {
  // The anchor 1.7 is cut to 1 and -0.4 to 0, giving 10 + 1*3 = 13 and 4 + 0*2 = 4.
  const auto got = DiagramTerminal::DiagramNormalizedPosition({10, 4}, {3, 2}, 0, {1.7f, -0.4f});
  EXPECT_EQ(got.x, 13);
  EXPECT_EQ(got.y, 4);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
