/*
 * Builds a tape-measure line in a scene and checks the detents it lays out, which of them
 * completes the step, and how its answer and lengths are stored. The Line helper configures the
 * line asleep, wakes it and runs one frame, after which the detents exist. Tests then report
 * probes to the line by direct calls, or drag one when a real tool is loaded, and look at the
 * detents, the chalk mark and the finish event. The measurement system is a shared static string,
 * so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/MeasurementLineAction.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionConfiguration.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;

// Adds to the instrument fixture a ready-made line and a way to read the position stored for a
// detent.
class MeasurementLineActionTest : public InstrumentTest {
 protected:
  // The string outlives a test. Without this reset, a test that stops early on "Metric" would hand
  // that system to the next one.
  void TearDown() override {
    ActivityController::measurementSystem_str() = "Imperial";
    InstrumentTest::TearDown();
  }

  // A line action "tape" at x = 1 along +x, with 2 world units per foot and per metre;
  // `group` adds a group step whose second child id names the answer.
  MeasurementLineAction* Line(int32_t majors, int32_t minors, float unitsPerUnit = 2.0f,
                              bool group = false) {
    engine::SceneObject* object = engine::SceneObject::Create("Tape line");
    // The fields must be filled while the object is asleep, because the line lays out its detents
    // from them once it wakes.
    object->SetActive(false);
    object->transform()->position(engine::Vector3(1.0f, 0.0f, 0.0f));
    object->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    auto* line = object->AddComponent<MeasurementLineAction>();
    line->id = "tape";
    line->Measurement = MT::Length;
    // Both systems get the same counts, so a test can switch the measurement system without
    // touching the line.
    line->feetOut = line->metersOut = majors;
    line->inchesAtEnd = line->decimetersAtEnd = minors;
    line->engineUnitsPerFoot = line->engineUnitsPerMeter = unitsPerUnit;
    // The authored answer is 3 ft 4 in. With a group, it becomes the ending "3.4" of the answer
    // id.
    line->answerFeetImperial = 3;
    line->answerInchesImperial = 4;
    if (group) {
      // The group has to be a child before the line wakes, so that start-up can find it and
      // replace "authored".
      auto* answer = engine::SceneObject::Create("Answer", object->transform())
                         ->AddComponent<MeasurementGroupAction>();
      answer->childActionIDs = {"first", "authored"};
    }
    object->SetActive(true);
    // Callers read detents() straight after this helper, so the frame has to run here.
    engine::Player::Run(1);
    return line;
  }

  // Reads the position held by the electrical node behind a detent, in inches or decimetres.
  // Returns -1 when the detent has no link or no node, which matches none of the expected
  // distances and so fails the comparison.
  static float Distance(MeasurementAction* detent) {
    auto* link = detent->sceneObject()->GetComponent<Electrical::LinkToLocale>();
    auto node = link != nullptr ? link->locale() : nullptr;
    if (!node) return -1.0f;
    return node->properties.at(Electrical::Measurable::position)->value;
  }
};

TEST_F(MeasurementLineActionTest, DetentsRunAlongTheLineInWholeUnitsThenSubUnits) {
  // One layout: the counts given to Line, then the ids and stored positions expected in list
  // order.
  struct Case {
    std::string system;
    int32_t majors;
    int32_t minors;
    std::vector<std::string> ids;
    std::vector<float> distances;  // inches or decimetres
  };
  // Whole units come first and sub-units carry on from the last of them: 3 ft 6 in gives 12, 24,
  // 36 and then 37 to 42 inches. With no whole units the ids start at "tape_0.1", and negative
  // counts give no detents.
  const std::vector<Case> cases = {
      {"Imperial",
       3,
       6,
       {"tape_1", "tape_2", "tape_3", "tape_3.1", "tape_3.2", "tape_3.3", "tape_3.4", "tape_3.5",
        "tape_3.6"},
       {12, 24, 36, 37, 38, 39, 40, 41, 42}},
      {"Metric", 1, 2, {"tape_1", "tape_1.1", "tape_1.2"}, {10, 11, 12}},
      {"Imperial", 0, 2, {"tape_0.1", "tape_0.2"}, {1, 2}},
      {"Imperial", -2, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system + " " + std::to_string(c.majors) + "/" + std::to_string(c.minors));
    // Set before the line is made, since the system decides whether feet and inches or metres and
    // decimetres are laid out.
    ActivityController::measurementSystem_str() = c.system;
    MeasurementLineAction* line = Line(c.majors, c.minors);
    const float perSub = c.system == "Metric" ? 10.0f : 12.0f;
    // A fatal check, because the loop below indexes detents() by the number of expected ids.
    ASSERT_EQ(line->detents().size(), c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) {
      MeasurementAction* detent = line->detents()[i].get();
      EXPECT_EQ(detent->id, c.ids[i]);
      EXPECT_EQ(detent->Measurement, MT::Length);
      EXPECT_FLOAT_EQ(Distance(detent), c.distances[i]);
      // 2 world units per whole unit, from x = 1.
      EXPECT_NEAR(detent->transform()->position().x, 1.0f + 2.0f * c.distances[i] / perSub, 1e-4f);
      EXPECT_FALSE(detent->sceneObject()->activeSelf()) << "hidden until the hook is on";
      EXPECT_EQ(InteractionSystem::ActionObjectController::FindActionByID(c.ids[i]), detent);
    }
    // This holds for the first case alone, where index 3 is the first minor detent. Object names
    // count majors from 1 but minors from 0, unlike the ids, where that same detent is "tape_3.1".
    if (c.ids.size() > 3) {
      EXPECT_EQ(line->detents()[0]->sceneObject()->name(), "Major detent 1");
      EXPECT_EQ(line->detents()[3]->sceneObject()->name(), "Minor detent 0");
      EXPECT_FLOAT_EQ(line->detents()[3]->transform()->localScale().x, 0.5f);
    }
    // "tape_1" occurs in two cases, so the old line must be gone before the next is made, or the
    // lookup by id could meet two detents. The extra frame lets the destruction take effect.
    engine::Object::Destroy(line->sceneObject());
    engine::Player::Run(1);
  }
  // The last case set "Imperial", so this shows that making and destroying a line leaves the
  // setting alone.
  EXPECT_EQ(ActivityController::measurementSystem_str(), "Imperial");
}

TEST_F(MeasurementLineActionTest, NoDetentsWithoutAPositiveUnitLength) {
  for (float units : {0.0f, -1.0f}) {
    MeasurementLineAction* line = Line(3, 6, units);
    EXPECT_TRUE(line->detents().empty()) << units;
  }
  // One warning for each of the two lines, zero and negative alike. It names the foot length
  // because the system is Imperial here.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "engineUnitsPerFoot is not above 0"), 2u);
}

// The detents are copies of an asleep "Proto" child, which carries the line's trigger
// radius and a body that no gravity moves.
TEST_F(MeasurementLineActionTest, DetentsAreCopiesOfAnAsleepPrototypeChild) {
  // Two whole units and one sub-unit, hence the three detents expected below.
  MeasurementLineAction* line = Line(2, 1);
  engine::Transform* proto = line->transform()->Find("Proto");
  ASSERT_NE(proto, nullptr);
  EXPECT_FALSE(proto->sceneObject()->activeSelf());
  ASSERT_EQ(line->detents().size(), 3u);
  for (const auto& detent : line->detents()) {
    SCOPED_TRACE(detent->sceneObject()->name());
    EXPECT_EQ(detent->transform()->parent(), line->transform());
    auto* trigger = detent->GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The radius Line gave the collider on the line's own object.
    EXPECT_FLOAT_EQ(trigger->radius, 0.05f);
    auto* body = detent->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
  }
  // Index 2 is the single minor detent, after the two majors.
  EXPECT_EQ(line->detents()[2]->transform()->localScale().x, 0.5f) << "a minor detent";
}

TEST_F(MeasurementLineActionTest, TheHookWakesTheDetentsAndGivesTheFreeEndSnapOnly) {
  MeasurementLineAction* line = Line(2, 1);
  auto* tape = engine::SceneObject::Create("Tape")->AddComponent<ProbeTool>();
  tape->toolName = "Tape";
  Probe* hook = AddProbe(tape, "Hook", MT::Length);
  Probe* end = AddProbe(tape, "End", MT::Length);
  // The line reaches the free end through the tool's probe list, so both probes have to be in it
  // before the hook is attached.
  tape->probes = {hook, end};
  // A distinctive value, to prove that the free end's grab distance is taken from the line.
  line->VrInteractionDistance = 0.7f;

  // One call does three things: it shows the detents, records the hook as the line's probe and
  // configures the tool's other probe.
  line->ProbeAttached(hook, true);
  for (const auto& detent : line->detents())
    EXPECT_TRUE(detent->sceneObject()->activeSelf());
  EXPECT_EQ(line->probeAttached.get(), hook);
  ASSERT_TRUE(end->interactionConfiguration);
  EXPECT_FLOAT_EQ(end->interactionConfiguration->distanceGrab, 0.7f);
  EXPECT_EQ(end->interactionConfiguration->constraintType,
            InteractionSystem::ConstraintType::SnapOnly);
  EXPECT_EQ(line->DeviceSnapFilter(), "nosnapping");

  line->ProbeAttached(end, false);  // not the hook: nothing changes
  EXPECT_TRUE(line->detents()[0]->sceneObject()->activeSelf());
  // Detaching the recorded probe undoes the first two: the detents are hidden again and the record
  // is cleared.
  line->ProbeAttached(hook, false);
  for (const auto& detent : line->detents())
    EXPECT_FALSE(detent->sceneObject()->activeSelf());
  EXPECT_EQ(line->probeAttached.get(), nullptr);
}

// A placed probe counts only when it sits on a detent whose action is active. Other placements
// must neither raise the finish event nor draw a mark.
TEST_F(MeasurementLineActionTest, OnlyTheActiveDetentCompletesTheStepAndLeavesAMark) {
  MeasurementLineAction* line = Line(3, 6);
  int completed = 0;
  line->OnFinishActions.AddListener(engine::Delegate<>([&completed] { ++completed; }));
  // With 3 ft 6 in laid out, index 1 is "tape_2" and index 4 is "tape_3.2".
  MeasurementAction* wrong = line->detents()[1].get();
  MeasurementAction* right = line->detents()[4].get();

  line->ProbePlaced(wrong);
  // The line is itself a measurement action, so it can be reported as the place of a probe. That
  // must not complete the step.
  line->ProbePlaced(line);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine::SceneObject::Find("tape_mark"), nullptr);

  // The argument is a zero-based index into detents(), and the call makes that detent's action
  // active.
  line->SetCorrectDetent(4);
  EXPECT_TRUE(right->activeAction());
  line->ProbePlaced(right);
  EXPECT_EQ(completed, 1);
  engine::SceneObject* mark = engine::SceneObject::Find("tape_mark");
  ASSERT_NE(mark, nullptr);
  auto* chalk = mark->GetComponent<engine::LineRenderer>();
  ASSERT_NE(chalk, nullptr);
  ASSERT_EQ(chalk->positionCount(), 2);
  EXPECT_NEAR((chalk->GetPosition(0) - chalk->GetPosition(1)).magnitude(), 0.2f, 1e-5f);
  ASSERT_NE(chalk->sharedMaterial(), nullptr);
  // The mark uses the texture the line holds, not one of its own.
  EXPECT_EQ(chalk->sharedMaterial()->mainTexture(), line->chalkTexture());
  EXPECT_EQ(chalk->sharedMaterial()->shader()->name(), "UnlitAlpha");
  ASSERT_NE(line->chalkTexture(), nullptr);
  EXPECT_EQ(line->chalkTexture()->width(), 16);
  EXPECT_EQ(line->chalkTexture()->height(), 4);
  // The mark's origin lies on the detent, at x = 1 + 2 * 38 / 12 = 7.333 for "tape_3.2".
  EXPECT_NEAR((mark->transform()->position() - right->transform()->position()).magnitude(), 0.0f,
              1e-5f);
}

TEST_F(MeasurementLineActionTest, TheExpectedDetentOfAFinishedGroupStillCompletesTheStep) {
  // The guide's group finishes as the tape end comes to rest and deactivates its detents
  // before the detent hears of the probe.
  MeasurementLineAction* line = Line(3, 6, 2.0f, true);
  auto* group = line->sceneObject()->GetComponentInChildren<MeasurementGroupAction>(true);
  // Detent ids are built from the line's id "tape", while the answer Line sets up is "Tape
  // line_3.4", from the object's name. Writing the detent's own id here makes the group name index
  // 6.
  group->childActionIDs[1] = "tape_3.4";
  int completed = 0;
  line->OnFinishActions.AddListener(engine::Delegate<>([&completed] { ++completed; }));
  MeasurementAction* expected = line->detents()[6].get();
  MeasurementAction* other = line->detents()[5].get();
  ASSERT_EQ(expected->id, "tape_3.4");
  ASSERT_FALSE(expected->activeAction());

  // Three placements on inactive detents follow. Two conditions must meet for one to count: the
  // group is finished, and the detent's id is the one the group names. The first and second
  // placements each lack one of them.
  line->ProbePlaced(expected);
  EXPECT_EQ(completed, 0) << "an unfinished group's inactive detent changes nothing";
  group->isFinished = true;
  line->ProbePlaced(other);
  EXPECT_EQ(completed, 0);
  line->ProbePlaced(expected);
  EXPECT_EQ(completed, 1);
  EXPECT_NE(engine::SceneObject::Find("tape_mark"), nullptr);
}

// Runs the whole course with a loaded tool: hook on, free end dragged to the right detent, reading
// written beside the mark, then the tape reset and closed after the delay.
TEST_F(MeasurementLineActionTest, AFinishedMeasureWritesTheReadingThenPutsTheTapeAway) {
  MeasurementLineAction* line = Line(3, 6);
  line->writeReading = true;
  // Long enough that the tape must still be out after the two frames run below.
  line->resetDelay = 0.2f;
  auto* tape = engine::SceneObject::Create("Tape")->AddComponent<ProbeTool>();
  tape->toolName = "Tape";
  Probe* hook = AddProbe(tape, "Hook", MT::Length);
  Probe* end = AddProbe(tape, "End", MT::Length);
  tape->probes = {hook, end};
  engine::Player::Run(1);
  // Loading comes before OpenTool, which looks the tape up by its name.
  Load(tape);
  ToolManager::OpenTool("Tape");
  ASSERT_EQ(ToolManager::ActiveTool(), tape);

  line->ProbeAttached(hook, true);
  // Set before the drag, because the placement is judged when the end arrives.
  line->SetCorrectDetent(4);
  MeasurementAction* right = line->detents()[4].get();
  // The end goes through the interaction path here, so the detent and the line both record it,
  // which a bare ProbePlaced call would not show.
  Drag(end, right);
  EXPECT_EQ(right->probeAttached.get(), end);
  EXPECT_EQ(line->probeAttachedToOther(), end);
  engine::SceneObject* mark = engine::SceneObject::Find("tape_mark");
  ASSERT_NE(mark, nullptr);
  auto* reading = mark->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(reading, nullptr);
  // The text must be the tool's own reading at this moment, so it is compared while the tape is
  // still out.
  EXPECT_EQ(reading->text(), tape->GetCurrentReading());
  EXPECT_EQ(reading->font, "Fonts & Materials/ChalkFontNumbers");

  engine::Player::Run(2);
  EXPECT_TRUE(tape->sceneObject()->activeSelf()) << "put away only after the reset delay";
  EXPECT_TRUE(engine::Player::RunUntil([tape] { return !tape->sceneObject()->activeSelf(); }, 120));
  EXPECT_EQ(end->state, Probe::State::OnTool);
  // The put-away listens for the end of the probe's reset. A listener left behind would close the
  // tape again after a later, unrelated reset.
  EXPECT_EQ(end->onFinishReset.listenerCount(), 0u) << "the put-away runs once";
}

TEST_F(MeasurementLineActionTest, TheAnswerNamesTheDetentOfTheAuthoredLength) {
  MeasurementLineAction* line = Line(3, 6, 2.0f, true);
  // Start-up joined the object's name, an underscore and the authored 3 and 4, replacing
  // "authored".
  EXPECT_EQ(line->GetCurAnswer(), "Tape line_3.4");
  // Spoils the feet so that the next call has to read them back from the id "Tape line_3.4". It
  // also copies 3 and 4 into the metric fields as they stand, without converting.
  line->answerFeetImperial = 0;
  line->UpdateAnswerFromChildObject();
  EXPECT_EQ(line->answerFeetImperial, 3);
  EXPECT_EQ(line->answerMetersMetric, 3);
  EXPECT_EQ(line->answerDecimetersMetric, 4);

  // Both answer fields at 0 leave the authored id.
  engine::SceneObject* object = engine::SceneObject::Create("Other");
  object->SetActive(false);
  auto* other = object->AddComponent<MeasurementLineAction>();
  other->id = "other";
  engine::SceneObject::Create("Answer", object->transform())
      ->AddComponent<MeasurementGroupAction>()
      ->childActionIDs = {"a", "authored"};
  object->SetActive(true);
  engine::Player::Run(1);
  EXPECT_EQ(other->GetCurAnswer(), "authored");
}

// Both conversions return a whole unit and a sub-unit rounded to the nearest: 6 in is 1.524 dm and
// gives 2. The second number may exceed one whole unit, as in {0, 12}, so callers must not assume
// it stays below 10 or 12.
TEST_F(MeasurementLineActionTest, LengthsConvertBetweenFeetAndMetres) {
  struct Case {
    std::pair<int32_t, int32_t> imperial;
    std::pair<int32_t, int32_t> metric;
  };
  // 5 ft = 1.524 m; 4 ft = 1.2192 m keeps its metre among the decimetres.
  for (const Case& c : {Case{{5, 0}, {1, 5}}, Case{{4, 0}, {0, 12}}, Case{{0, 6}, {0, 2}}})
    EXPECT_EQ(MeasurementLineAction::FeetInchesToMetric(c.imperial.first, c.imperial.second),
              c.metric)
        << c.imperial.first << " ft " << c.imperial.second << " in";
  // 1 m = 3.2808 ft: 2 ft and 15 in; 2 m = 6.5616 ft: 6 ft and 7 in.
  EXPECT_EQ(MeasurementLineAction::MetricToFeetInches(1, 0), std::make_pair(2, 15));
  // The 0.5616 ft left over is 6.74 in, rounded up to 7. For 1 m the rest is 1.2808 ft, or 15.37
  // in, rounded down to 15.
  EXPECT_EQ(MeasurementLineAction::MetricToFeetInches(2, 0), std::make_pair(6, 7));

  // No scene object is needed, since these conversions work on the fields alone.
  MeasurementLineAction line;
  line.engineUnitsPerFoot = 1.0f;
  line.feetOut = 5;
  line.answerFeetImperial = 4;
  line.ConvertFromImperialSideToMetric();
  // A metre holds 3.2808 feet, so the world length of a metre is that many times the length of a
  // foot.
  EXPECT_FLOAT_EQ(line.engineUnitsPerMeter, 3.2808f);
  EXPECT_EQ(std::make_pair(line.metersOut, line.decimetersAtEnd), std::make_pair(1, 5));
  EXPECT_EQ(std::make_pair(line.answerMetersMetric, line.answerDecimetersMetric),
            std::make_pair(0, 12));
  // The foot length still holds 1 from above, so the 0.3048 expected below can come only from this
  // conversion.
  line.engineUnitsPerMeter = 1.0f;
  line.ConvertFromMetricSideToImperial();
  EXPECT_FLOAT_EQ(line.engineUnitsPerFoot, 0.3048f);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
