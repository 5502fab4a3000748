/*
 * Checks a tape measure made of a probe tool, whose hook and pencil are probes, and a view that
 * moves the blade, clip and readout to match them. Setting the hook's current point and then
 * starting the view, or invoking the hook's attach event, runs the blade out over many frames;
 * resetting winds it in. While it is out, points that do not belong to the measured line are
 * disabled. The second fixture adds a guide card and a keeper, which puts the hook back on its
 * line and recalls a pencil let go off every point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "guides/KeepMeasuringTapeActive.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "instruments/TapeMeasureView.h"
#include "interaction/GroupAction.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;
using P3 = engine::Vector3;
using UI::ResourceUI::ProcedureGuideWindowData;

void ExpectNear(const P3& a, const P3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A tape tool (hook and free end) with its view: the case at the origin, blade along +x.
class TapeMeasureTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Tape Measure");
    tape = object->AddComponent<ProbeTool>();
    tape->toolName = "Tape Measure";
    hook = AddProbe(tape, "Hook", MT::Length);
    pencil = AddProbe(tape, "Pencil", MT::Length);
    // The pencil's visible part, reached below as its first child: shown once the blade is out,
    // hidden after a reset.
    engine::SceneObject::Create("Pencil body", pencil->transform());
    tape->probes = {hook, pencil};
    engine::Player::Run(1);
    Load(tape);

    engine::SceneObject* viewObject = engine::SceneObject::Create("Tape view");
    // Inactive until its fields are set: the view starts listening to the hook when it is enabled,
    // so the hook has to be known by then.
    viewObject->SetActive(false);
    view = viewObject->AddComponent<TapeMeasureView>();
    view->m_MeasureTapeBody = engine::SceneObject::Create("Case")->transform();
    view->m_MeasureTapeRun = engine::SceneObject::Create("Blade")->transform();
    view->m_MeasureTapeClip = engine::SceneObject::Create("Clip")->transform();
    view->m_PencilTip = engine::SceneObject::Create("Tip")->transform();
    engine::SceneObject* readout = engine::SceneObject::Create("Readout", viewObject->transform());
    view->m_ReadoutDisplay = readout->transform();
    view->m_MeasurementText =
        engine::SceneObject::Create("Text", readout->transform())->AddComponent<engine::Text>();
    material = engine::Material::Create("Unlit");
    view->m_TapeMaterial = material;
    view->m_PencilProbe = pencil;
    view->m_TapeMeasureProbe = hook;
    viewObject->SetActive(true);
  }
  void TearDown() override {
    // The unit system and the guide's path are static and would carry over into the next test.
    ActivityController::measurementSystem_str() = "Imperial";
    ProcedureGuideWindowData::Reset();
    InstrumentTest::TearDown();
  }

  // A length point named `name` under a parent at `at`.
  MeasurementAction* PointAt(const std::string& name, const P3& at) {
    MeasurementAction* point = Point(name, nullptr, MT::Length);
    engine::SceneObject* parent = engine::SceneObject::Create(name + " holder");
    parent->transform()->position(at);
    // Passing false keeps the point's local pose, so it moves along with its new parent to `at`
    // instead of staying where it was created.
    point->transform()->SetParent(parent->transform(), false);
    return point;
  }
  // The hook rests on `point` and the blade runs out to it.
  void RunOutTo(MeasurementAction* point) {
    // The point has to be set first, because the view runs the blade to the hook's current point.
    hook->currentMP(Probe::PointOf(point->sceneObject()));
    view->StartPuttingTapeMeasureIntoPlace();
  }
  // Returns false if the blade is still moving after `frames` frames, so callers assert on it
  // before they look at positions.
  bool RunUntilStill(int frames) {
    return engine::Player::RunUntil([this] { return !view->animating(); }, frames);
  }

  ProbeTool* tape = nullptr;
  Probe* hook = nullptr;
  Probe* pencil = nullptr;
  TapeMeasureView* view = nullptr;
  engine::Material* material = nullptr;
};

TEST_F(TapeMeasureTest, TheReadoutGivesTheLengthAlongTheBladeInTheSystemsUnits) {
  struct Case {
    std::string system;
    float offset;  // of the point the tape runs to; < 0: no point
    MeasurementAction::Accuracy accuracy;
    float along;
    std::string text;
  };
  // The reading is the point's offset plus the distance along the blade: 0.5 + 0.25 = 0.75 m. In
  // Imperial, 1 m is 39.37 inches, or 3' 3.37", and to the nearest sixteenth 3' 3 3/8". The last
  // row has no point, so its accuracy is not applied: 3.94 inches shows as 4", where sixteenths
  // would give 3 15/16".
  const std::vector<Case> cases = {
      {"Metric", -1.0f, MeasurementAction::Accuracy::One, 1234.5f, "1,234.50 m"},
      {"Metric", -1.0f, MeasurementAction::Accuracy::One, 0.4f, "0.40 m"},
      {"Metric", 0.5f, MeasurementAction::Accuracy::One, 0.25f, "0.75 m"},
      {"Imperial", 0.0f, MeasurementAction::Accuracy::Sixteen, 1.0f, "3' 3 3/8\""},
      {"Imperial", -1.0f, MeasurementAction::Accuracy::Sixteen, 0.1f, "4\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    ActivityController::measurementSystem_str() = c.system;
    if (c.offset >= 0.0f) {
      MeasurementAction* point = PointAt("Point " + std::to_string(n++), P3(0, 0, 0));
      point->m_MeasurementOffset = c.offset;
      point->m_Accuracy = c.accuracy;
      RunOutTo(point);
    } else {
      // Clears the point before telling the view, so that a row without a point is not read with
      // the offset or accuracy of an earlier one.
      hook->currentMP(std::nullopt);
      view->StartAnimationToCurrentMA();
    }
    // Puts the end of the blade at the origin, from where `along` is counted.
    view->m_MeasureTapeClip->position(P3(0, 0, 0));
    // Off the blade's axis: only the part along the blade counts.
    view->m_PencilTip->position(P3(c.along, 0.3f, 0.2f));
    // The readout shows while the pencil is being moved or is attached. Setting the state directly
    // avoids a drag, and the next frame updates the text.
    pencil->state = Probe::State::Probing;
    engine::Player::Run(1);
    EXPECT_TRUE(view->m_ReadoutDisplay->sceneObject()->activeSelf()) << c.text;
    EXPECT_EQ(view->m_MeasurementText->text(), c.text);
    // The readout floats 0.125 from the tip in the pencil's up direction.
    ExpectNear(view->m_ReadoutDisplay->position(),
               P3(c.along, 0.3f, 0.2f) + pencil->transform()->up() * 0.125f);
  }
  EXPECT_EQ(view->m_ReadoutDisplay->parent(), nullptr) << "the readout lives at the root";
  pencil->state = Probe::State::OnTool;
  engine::Player::Run(1);
  EXPECT_FALSE(view->m_ReadoutDisplay->sceneObject()->activeSelf())
      << "hidden once the pencil is neither moved nor attached";
}

TEST_F(TapeMeasureTest, TheBladeRunsOutToThePointAndOnlyThatPointStaysUsable) {
  MeasurementAction* target = PointAt("tape_2", P3(1, 0, 0));
  MeasurementAction* other = PointAt("tape_3", P3(2, 0, 0));
  // Told apart by its name; it has no other tie to the target line.
  MeasurementAction* extra = PointAt("gas-additional-measurement-1", P3(3, 0, 0));
  // A detent of the target line: the free end is let go there once the blade is out.
  MeasurementAction* detent = Point("tape_2_1", nullptr, MT::Length);
  detent->transform()->SetParent(target->transform(), false);
  RunOutTo(target);
  EXPECT_TRUE(view->animating());
  EXPECT_TRUE(other->enabled()) << "the points hide once the blade is out";
  // Covering 1 m takes 20 steps of 0.05 at 2 frames each, about 40 frames, so 200 leaves ample
  // room.
  ASSERT_TRUE(RunUntilStill(200));
  // The blade spans hook to case, a little below the case's centre; at the end the hook
  // takes the blade's height.
  ExpectNear(view->m_MeasureTapeRun->position(), P3(0.5f, -0.01275f, 0), 1e-3f);
  ExpectNear(view->m_MeasureTapeClip->position(), P3(1, -0.01275f, 0), 1e-3f);
  // A blade of length 1 gets a scale of 0.1 and 10 texture repeats. The two must change together,
  // or the marks on the tape would stretch as it runs out.
  EXPECT_NEAR(view->m_MeasureTapeRun->localScale().x, 0.1f, 1e-4f);
  EXPECT_NEAR(material->mainTextureScale().x, 10.0f, 1e-3f);
  EXPECT_TRUE(target->enabled());
  EXPECT_FALSE(other->enabled());
  EXPECT_TRUE(extra->enabled()) << "additional measurements stay usable";
  EXPECT_TRUE(detent->enabled()) << "the line's own detents stay usable";
  EXPECT_TRUE(pencil->transform()->GetChild(0)->sceneObject()->activeSelf());

  // Must undo everything the run did: clip, blade and texture return to their wound-in values, the
  // other points can be used again and the pencil body is hidden.
  view->ResetTapeMeasure();
  ExpectNear(view->m_MeasureTapeClip->position(), P3(0.0125f, -0.0255f, 0));
  ExpectNear(view->m_MeasureTapeRun->position(), P3(0, -0.0255f, 0));
  EXPECT_NEAR(view->m_MeasureTapeRun->localScale().x, 0.001f, 1e-6f);
  EXPECT_NEAR(view->m_MeasureTapeRun->localScale().z, 0.002f, 1e-6f);
  EXPECT_NEAR(material->mainTextureScale().x, 1.0f, 1e-6f);
  EXPECT_TRUE(other->enabled());
  EXPECT_FALSE(pencil->transform()->GetChild(0)->sceneObject()->activeSelf());
}

// A scene cannot store the tape probe's calls into the view that names it, so the view
// listens itself: the probe landing runs the blade out, the probe going home winds it in.
TEST_F(TapeMeasureTest, TheTapeProbesAttachAndResetEventsMoveTheBlade) {
  MeasurementAction* target = PointAt("tape_4", P3(1, 0, 0));
  MeasurementAction* other = PointAt("tape_5", P3(2, 0, 0));
  // The event passes no point, so the current one has to be set before it is invoked, as a real
  // landing would have done.
  hook->currentMP(Probe::PointOf(target->sceneObject()));
  hook->onAttach.Invoke();
  EXPECT_TRUE(view->animating());
  ASSERT_TRUE(RunUntilStill(200));
  EXPECT_NEAR(view->m_MeasureTapeRun->localScale().x, 0.1f, 1e-4f);
  EXPECT_FALSE(other->enabled());
  // Enabled again (a tool opened twice): still one listener, one run.
  view->sceneObject()->SetActive(false);
  // Enabling adds the listener and disabling has to remove it. If it did not, the count would be 2
  // and one landing would start two runs.
  view->sceneObject()->SetActive(true);
  EXPECT_EQ(hook->onAttach.listenerCount(), 1u);
  hook->onReset.Invoke();
  EXPECT_FALSE(view->animating());
  EXPECT_NEAR(view->m_MeasureTapeRun->localScale().x, 0.001f, 1e-6f);
  EXPECT_TRUE(other->enabled());
}

TEST_F(TapeMeasureTest, AnAnimationGivesUpAfterTenSecondsAndStillHidesThePoints) {
  // At 0.05 every 2 frames the clip moves about 1.5 m per second, so 100 m would take more than a
  // minute and the ten-second limit is reached first, near 15 m.
  MeasurementAction* far = PointAt("far", P3(100, 0, 0));
  MeasurementAction* other = PointAt("other", P3(2, 0, 0));
  const float started = engine::Time::time();
  RunOutTo(far);
  // 690 frames, or 11.5 s: enough for the limit to be reached, yet the wait ends if it is not.
  ASSERT_TRUE(RunUntilStill(11 * 60 + 30));
  EXPECT_NEAR(engine::Time::time() - started, 10.0f, 0.1f);
  const float reached = view->m_MeasureTapeClip->position().x;
  EXPECT_GT(reached, 10.0f);
  EXPECT_LT(reached, 20.0f) << "far short of the point";
  EXPECT_FALSE(other->enabled());
}

TEST_F(TapeMeasureTest, TheAnimationWaitGrowsWithItsSpeedArgument) {
  struct Case {
    float speed;
    float reached;  // after one second: a step of 0.05 per wait of 0.03 x speed s
  };
  // The virtual frame is 1/60 s, so a wait lasts whole frames: 0.03 s is 2 frames,
  // 0.06 s is 4.
  const std::vector<Case> cases = {{1.0f, 1.5f}, {0.0f, 1.5f}, {2.0f, 0.75f}};
  for (const Case& c : cases) {
    view->m_MeasureTapeClip->position(P3(0, 0, 0));
    // Starts the routine directly, because the speed is an argument of it. It is stopped after one
    // second so that it cannot move the clip during the next row.
    engine::RoutineHandle run =
        view->StartRoutine(view->TapeMeasureAnimation(P3(100, 0, 0), c.speed));
    engine::Player::Run(60);
    view->StopRoutine(run);
    // The tolerance of 0.06 allows for one step more or less.
    EXPECT_NEAR(view->m_MeasureTapeClip->position().x, c.reached, 0.06f) << c.speed;
  }
}

// Keeping the tape usable: a guide card that takes up the tape and names a group step
// whose first child is the tape's line.
class KeepMeasuringTapeTest : public TapeMeasureTest {
 protected:
  void SetUp() override {
    TapeMeasureTest::SetUp();
    line = PointAt("tape-line", P3(1, 0, 0));
    engine::SceneObject* stepObject = engine::SceneObject::Create("Measure step");
    // Switched on after its id and children are set, so that the step is complete when it becomes
    // active.
    stepObject->SetActive(false);
    step = stepObject->AddComponent<InteractionSystem::GroupAction>();
    step->id = "measure-step";
    // Names the point by the id it was created with. The keeper gets from the card to the step and
    // from there to the line through these strings, so they have to match.
    step->childActionIDs = {"tape-line"};
    stepObject->SetActive(true);
    auto card = std::make_shared<UI::ResourceUI::ProcedureGuideCardElementData>();
    card->toolPropertyData(std::make_shared<UI::ResourceUI::ToolPropertyData>("Tape Measure"));
    card->actionObject(
        std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("measure-step", ""));
    ProcedureGuideWindowData::activePath().push_back(card);
    keeper = engine::SceneObject::Create("Keeper")->AddComponent<KeepMeasuringTapeActive>();
    keeper->measuringTape = tape;
    // Lets the keeper start, from which its half-second checks are counted.
    engine::Player::Run(1);
  }

  MeasurementAction* line = nullptr;
  InteractionSystem::GroupAction* step = nullptr;
  KeepMeasuringTapeActive* keeper = nullptr;
};

TEST_F(KeepMeasuringTapeTest, TheHookGoesBackOnlyWhileTheTapeIsOutAndTheStepOpen) {
  struct Case {
    std::string name;
    bool tapeActive;
    bool stepFinished;
    std::string toolOnCard;
    bool attached;
  };
  // The first row meets every condition and each later row breaks one, so a failure names the
  // condition that is not respected.
  const std::vector<Case> cases = {
      {"tape out, step open", true, false, "Tape Measure", true},
      {"another tool active", false, false, "Tape Measure", false},
      {"step finished", true, true, "Tape Measure", false},
      {"card takes up another tool", true, false, "Multimeter", false},
  };
  for (const Case& c : cases) {
    // Takes the hook off the line and clears the action, or the success of the first row would
    // still show in the others.
    tape->RecallProbes(false);
    tape->curAction = nullptr;
    ToolManager::ActiveTool(c.tapeActive ? tape : nullptr);
    step->isFinished = c.stepFinished;
    ProcedureGuideWindowData::currentProcedureGuideCard()->toolPropertyData(
        std::make_shared<UI::ResourceUI::ToolPropertyData>(c.toolOnCard));
    // Called directly, so that the rows do not depend on the timer.
    keeper->ReEnableMeasuringTape();
    // Tool and hook have to agree: the line is the tool's current action exactly when the hook's
    // current point belongs to it.
    EXPECT_EQ(tape->curAction == line, c.attached) << c.name;
    EXPECT_EQ(hook->currentMP() != nullptr && hook->currentMP()->ma == line, c.attached) << c.name;
  }
  ToolManager::ActiveTool(nullptr);
}

TEST_F(KeepMeasuringTapeTest, TheCheckRepeatsEveryHalfSecond) {
  ToolManager::ActiveTool(tape);
  tape->RecallProbes(false);
  // With the one frame from SetUp this makes 26 frames, about 0.43 s. Ten more give 0.6 s, past
  // the first check at 0.5 s.
  engine::Player::Run(25);
  EXPECT_NE(tape->curAction, line) << "no check before 0.5 s";
  engine::Player::Run(10);
  EXPECT_EQ(tape->curAction, line);
  ToolManager::ActiveTool(nullptr);
}

TEST_F(KeepMeasuringTapeTest, AFreeEndLetGoOffEveryPointIsRecalledAfterAMoment) {
  struct Case {
    bool onPoint;
    bool turnKept;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    MeasurementAction* detent = PointAt("detent", P3(0, 2, 0));
    // A turn that serves as a marker: a recall puts the rotation back, so a pencil that still has
    // it was not recalled.
    const engine::Quaternion turned = engine::Quaternion::Euler(0, 45, 0);
    pencil->transform()->localRotation(turned);
    pencil->currentMP(c.onPoint ? std::optional(Probe::PointOf(detent->sceneObject()))
                                : std::nullopt);
    pencil->onAttach.Invoke();
    // 10 frames are 0.17 s, before the 0.3 s wait ends; 15 more make 0.42 s, after it.
    engine::Player::Run(10);
    EXPECT_EQ(pencil->transform()->localRotation(), turned) << "not before 0.3 s";
    engine::Player::Run(15);
    EXPECT_EQ(pencil->transform()->localRotation() == turned, c.turnKept) << c.onPoint;
    // Clears the pencil's point before the object is destroyed, so that the pencil does not refer
    // to a point that is gone.
    pencil->currentMP(std::nullopt);
    engine::Object::DestroyImmediate(detent->sceneObject());
  }
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
