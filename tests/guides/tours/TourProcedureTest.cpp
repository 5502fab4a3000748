/*
 * Tests the tour model, its text format and the way steps move on. The first tests write tours to
 * text and read them back or work on a tour directly, covering refused texts, cloning, record
 * names and step order. The later ones store a tour's text under a record, start it through the
 * controller and watch the current index. The controller builds its tour from that text, so
 * changes to the local model after writing do not reach it; a test that needs the running tour
 * asks for currentProcedure().
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/serial/Json.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "tests/guides/tours/TourFixture.h"

namespace Quorvanta::test {
namespace {

using Tours::InteractionHelperProcedure;
using Tours::InteractionHelperSlideStep;
using Tours::LevelMode;
using Tours::Platform;
namespace Format = Tours::InteractionHelperFormat;
using UI::ResourceUI::ActionObjectPropertyData;
using UI::ResourceUI::InspectionTargetPropertyData;
using UI::ResourceUI::ToolPropertyData;

// The type tag that Write puts first in a tour and Read demands there. The tests use it both to
// check written texts and to build texts by hand.
constexpr const char* kTourTag =
    "Quorvanta.UI.ResourceUI.InteractionHelper.InteractionHelperProcedure, Assembly-CSharp";

class TourProcedureTest : public TourFixture {};

TEST_F(TourProcedureTest, NewTourStoresEveryPlatformAndModeInConstructorOrder) {
  InteractionHelperProcedure tour("Tools");
  engine::Json stored = engine::Json::parse(Format::Write(tour));
  EXPECT_EQ(stored.begin().key(), "$type");
  EXPECT_EQ(stored["$type"], kTourTag);
  // List equality includes order, so a sorted list beginning with 0 would fail.
  EXPECT_EQ(stored["supportedPlatforms"], engine::Json::parse("[1,2,3,4,0]"));
  EXPECT_EQ(stored["supportedModes"], engine::Json::parse("[0,1,2,3]"));
  // -1 says that no step is current; a new tour has none.
  EXPECT_EQ(tour.currentStepIndex(), -1);
}

TEST_F(TourProcedureTest, ReadingKeepsExactlyTheListedValues) {
  const std::string text =
      std::string(R"({"$type":")") + kTourTag +
      R"(","steps":[],"supportedPlatforms":[4, 9, -1],"supportedModes":[2, 7],"title":"VR only"})";
  auto tour = Format::Read(text);
  // 4 is VR and 2 is assessment. 9, -1 and 7 name no value and disappear without making the whole
  // text unreadable.
  ASSERT_TRUE(tour);
  // Numbers outside the enumerations are dropped; no defaults are added.
  EXPECT_EQ(tour->supportedPlatforms, std::vector<Platform>{Platform::VR});
  EXPECT_EQ(tour->supportedModes, std::vector<LevelMode>{LevelMode::assessment});
  EXPECT_EQ(tour->title, "VR only");
}

TEST_F(TourProcedureTest, RoundTripKeepsEveryMember) {
  InteractionHelperProcedure tour("Tools");
  auto step = std::make_shared<InteractionHelperSlideStep>("Open the gauge", "http://pic/1.png");
  step->inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>("Furnace"));
  step->toolPropertyData(std::make_shared<ToolPropertyData>("Multimeter"));
  step->externalLink("http://help");
  step->UIElement("Top Bar/Toggle");
  step->pullAOFromPG(true);
  step->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>("valve", "Open"));
  tour.steps.push_back(step);
  // A step of the base type, to show that the type tag of each step decides which class is built.
  // Reading it back as a slide step would fail the last check.
  tour.steps.push_back(std::make_shared<Tours::InteractionHelperStep>("plain"));
  const std::string text = Format::Write(tour);
  auto back = Format::Read(text);
  ASSERT_TRUE(back);
  // Writing the tour that was read must give the same text again. A member lost by both Write and
  // Read would slip through this, which is why the single members are checked as well.
  EXPECT_EQ(Format::Write(*back), text);
  auto* slide = dynamic_cast<InteractionHelperSlideStep*>(back->steps[0].get());
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->imageUrl, "http://pic/1.png");
  EXPECT_EQ(slide->inspectionTargetPropertyData()->key, "Furnace");
  EXPECT_EQ(slide->toolPropertyData()->key, "Multimeter");
  EXPECT_EQ(slide->externalLink(), "http://help");
  EXPECT_EQ(slide->UIElement(), "Top Bar/Toggle");
  EXPECT_TRUE(slide->pullAOFromPG());
  ASSERT_EQ(slide->actionObjectPropertyData()->actionObjects->size(), 1u);
  EXPECT_EQ(slide->actionObjectPropertyData()->actionObjects->at(0)->actionID, "valve");
  EXPECT_EQ(dynamic_cast<InteractionHelperSlideStep*>(back->steps[1].get()), nullptr);
}

TEST_F(TourProcedureTest, UnreadableTextsAreRefused) {
  const std::string tag = kTourTag;
  // Forty lists inside one another, all closed, so the text is well-formed JSON and parsing it
  // alone gives no reason to refuse it.
  const std::string deep = std::string(R"({"$type":")") + tag + R"(","title":)" +
                           std::string(40, '[') + std::string(40, ']') + "}";
  // Each text is meant to break one rule. The first holds a valid tag and a valid title, and is
  // refused only because the tag does not come first.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"type not first", R"({"title":"x","$type":")" + tag + R"("})"},
      {"unknown tour type", R"({"$type":"Quorvanta.Other, Assembly-CSharp"})"},
      {"unknown step type", R"({"$type":")" + tag + R"(","steps":[{"$type":"Bad, X"}]})"},
      {"unknown property",
       R"({"$type":")" + tag +
           R"(","steps":[{"$type":"Quorvanta.UI.ResourceUI.InteractionHelper.InteractionHelperStep, Assembly-CSharp","propertyData":[{"$type":"Nope, X","key":"a"}]}]})"},
      {"title not text", R"({"$type":")" + tag + R"(","title":5})"},
      {"platforms not list", R"({"$type":")" + tag + R"(","supportedPlatforms":"VR"})"},
      {"too deep", deep},
      {"not json", "{"},
  };
  for (const auto& [name, text] : cases) {
    // Declared inside the loop, so a message left by one case cannot satisfy the check of the
    // next.
    std::string error;
    EXPECT_FALSE(Format::Read(text, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// The clone gets the platforms and modes that the original lacks, so the two together cover
// everything once. Android and VR here leave WebGL, iOS and Standalone; training leaves the other
// three modes.
TEST_F(TourProcedureTest, CloneCoversTheComplementWithCopiedSteps) {
  InteractionHelperProcedure tour("Tools");
  tour.supportedPlatforms = {Platform::Android, Platform::VR};
  tour.supportedModes = {LevelMode::training};
  auto step = std::make_shared<InteractionHelperSlideStep>("a", "img");
  step->UIElement("Bar/Button");
  step->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>("valve", "Open"));
  tour.steps.push_back(step);
  tour.id = "rd-1";
  auto clone = tour.Clone();
  EXPECT_EQ(clone->supportedPlatforms,
            (std::vector<Platform>{Platform::WebGL, Platform::iOS, Platform::Standalone}));
  EXPECT_EQ(clone->supportedModes,
            (std::vector<LevelMode>{LevelMode::challenge, LevelMode::assessment, LevelMode::none}));
  EXPECT_EQ(clone->title, "Tools");
  // The id stays behind, so the clone is not taken for the stored record rd-1.
  EXPECT_TRUE(clone->id.empty());
  ASSERT_EQ(clone->steps.size(), 1u);
  EXPECT_NE(clone->steps[0], step);
  EXPECT_EQ(clone->steps[0]->UIElement(), "Bar/Button");
  auto copiedGoal = clone->steps[0]->actionObjectPropertyData()->actionObjects->at(0);
  // Different goal objects, not just different steps: sharing them would let an edit of the clone
  // change the original tour.
  EXPECT_NE(copiedGoal, step->actionObjectPropertyData()->actionObjects->at(0));
  EXPECT_EQ(copiedGoal->actionID, "valve");
  EXPECT_EQ(dynamic_cast<InteractionHelperSlideStep&>(*clone->steps[0]).imageUrl, "img");
}

TEST_F(TourProcedureTest, RecordNamesCarryPlatformAndModeTags) {
  InteractionHelperProcedure all("Tools");
  // A full list is shortened to one tag. A partial one gets a tag per entry in the order of the
  // list, so VR comes before Android below.
  EXPECT_EQ(all.RecordName(), "Tools[All platforms][All modes]");
  InteractionHelperProcedure some("Tools");
  some.supportedPlatforms = {Platform::VR, Platform::Android};
  some.supportedModes = {LevelMode::training, LevelMode::challenge};
  EXPECT_EQ(some.RecordName(), "Tools[VR][Android][training][challenge]");
  // One flag per platform, and the new choice replaces the old list: Android was listed before and
  // is gone afterwards.
  some.SetPlatforms({true, false, false, false, true});
  EXPECT_EQ(some.supportedPlatforms, (std::vector<Platform>{Platform::VR, Platform::WebGL}));
}

TEST_F(TourProcedureTest, SettingATeleportOverAnotherKeepsOneEntry) {
  Tours::InteractionHelperStep step("s");
  step.inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>("A"));
  // The second target takes the place of the first. Adding it instead would leave two entries of
  // one kind in propertyData.
  step.inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>("B"));
  ASSERT_EQ(step.propertyData.size(), 1u);
  EXPECT_EQ(step.inspectionTargetPropertyData()->key, "B");
}

TEST_F(TourProcedureTest, StepsMoveWithinTheTourAndStartAtTheFirst) {
  StartController();
  InteractionHelperProcedure tour("T");
  for (int i = 0; i < 3; ++i) {
    tour.steps.push_back(std::make_shared<InteractionHelperSlideStep>(std::to_string(i), ""));
  }
  // Moves the index before the start, to show that StartProcedure goes to the first step and does
  // not carry on from where the tour stood.
  tour.NextStep();
  tour.NextStep();
  ASSERT_TRUE(tour.StartProcedure(0.5f));
  EXPECT_EQ(tour.currentStepIndex(), 0);
  // Both ends hold: stepping back from 0 stays at 0, and the three steps forward below give 1, 2
  // and 2 again.
  tour.PreviousStep();
  EXPECT_EQ(tour.currentStepIndex(), 0);
  tour.NextStep();
  tour.NextStep();
  tour.NextStep();
  EXPECT_EQ(tour.currentStepIndex(), 2);
  InteractionHelperProcedure empty("E");
  // A tour without steps refuses to start, and its index stays at -1.
  EXPECT_FALSE(empty.StartProcedure(0));
  EXPECT_EQ(empty.currentStepIndex(), -1);
}

TEST_F(TourProcedureTest, DeletingTheOnlyStepAsksForANewOne) {
  StartController(true);
  InteractionHelperProcedure tour("T");
  tour.AddStep("one", "");
  tour.AddStep("two", "");
  // AddStep makes the new step the current one, so the index goes from -1 to 0 and then to 1.
  EXPECT_EQ(tour.currentStepIndex(), 1);
  // False means that steps remain. The current step was the one deleted, so the index falls back
  // to 0. True comes only when the last step goes, together with the prompt for a new one.
  EXPECT_FALSE(tour.DeleteStep(tour.steps[1]));
  EXPECT_EQ(tour.currentStepIndex(), 0);
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(tour.DeleteStep(tour.steps[0]));
  EXPECT_EQ(prompts, std::vector<std::string>{"Add Step"});
  EXPECT_EQ(tour.currentStepIndex(), -1);
}

TEST_F(TourProcedureTest, StepWhoseGoalsAreMetAdvancesAtOnce) {
  // The record is listed without a text for now. Texts are looked up when they are fetched, so it
  // is enough to store one before the tour starts.
  AddRecord("a", std::nullopt);
  StartController();
  auto tour = std::make_shared<InteractionHelperProcedure>("T");
  auto first = std::make_shared<InteractionHelperSlideStep>("wait", "");
  // No goals at all: every goal is met.
  first->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>(
      std::make_shared<std::vector<ActionObjectPropertyData::GoalPtr>>()));
  tour->steps = {first, std::make_shared<InteractionHelperSlideStep>("next", "")};
  texts["a"] = Format::Write(*tour);
  Controller::StartInteractionHelperProcedure("a");
  // The first step is complete as soon as it loads, so the tour has already moved to the second
  // when the start returns.
  EXPECT_EQ(Index(), 1);
}

TEST_F(TourProcedureTest, AnOldHookAfterTheStepIsLeftDoesNothing) {
  AddRecord("a", std::nullopt);
  StartController();
  InteractionHelperProcedure model("T");
  auto waiting = std::make_shared<InteractionHelperSlideStep>("wait", "");
  waiting->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>("valve", "Open"));
  // The third step leaves room for a wrong move: if the old hook still worked, the index would go
  // from 1 to 2. With only two steps it would stay at 1 either way.
  model.steps = {waiting, std::make_shared<InteractionHelperSlideStep>("b", ""),
                 std::make_shared<InteractionHelperSlideStep>("c", "")};
  texts["a"] = Format::Write(model);
  Controller::StartInteractionHelperProcedure("a");
  ASSERT_EQ(Index(), 0);
  auto shown = Controller::currentProcedure()->steps[0]->actionObjectPropertyData();
  // A copy of the callback, kept so that it can be called after the step has been left, as an
  // action that finishes late would do.
  auto hook = shown->onComplete;
  ASSERT_TRUE(hook);
  Controller::NextStep();
  ASSERT_EQ(Index(), 1);
  hook();  // the first step's action completes late
  EXPECT_EQ(Index(), 1);
  Controller::CompleteHelperProcedure();
  hook();  // and again with no tour at all
  EXPECT_EQ(Controller::currentProcedure(), nullptr);
}

TEST_F(TourProcedureTest, GuideCardGroupActionMovesOnOncePerUnfinishedChild) {
  using InteractionSystem::ActionObject;
  using InteractionSystem::GroupAction;
  auto* group = engine::SceneObject::Create("Group")->AddComponent<GroupAction>();
  group->id = "group";
  std::vector<ActionObject*> children;
  for (const char* name : {"One", "Two", "Done"}) {
    children.push_back(engine::SceneObject::Create(name)->AddComponent<ActionObject>());
    group->ChildActions.push_back(children.back());
  }
  // Set before the tour starts, because hooks are added when the step loads and go only to
  // children still unfinished.
  children[2]->isFinished = true;
  // The card knows its action only by the id "group", so the group has to be registered here to be
  // found.
  InteractionSystem::ActionObjectController::actionObjects() = {group};
  auto card = std::make_shared<ActionObjectPropertyData>("group", "");

  InteractionHelperProcedure model("T");
  for (int i = 0; i < 4; ++i) {
    auto step = std::make_shared<InteractionHelperSlideStep>(std::to_string(i), "");
    if (i == 0) {
      // With this flag the goals come from the guide card, and the step's own goal "own" is not
      // what the tour waits for.
      step->pullAOFromPG(true);
      step->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>("own", ""));
    }
    model.steps.push_back(step);
  }
  AddRecord("a", Format::Write(model));
  StartController();
  // Set after StartController, which installs a fresh scene and would otherwise replace this
  // callback.
  Controller::scene().guideActionObject = [card] { return card; };
  Controller::StartInteractionHelperProcedure("a");
  ASSERT_EQ(Index(), 0);
  children[0]->OnFinishActions.Invoke();
  EXPECT_EQ(Index(), 1);
  children[0]->OnFinishActions.Invoke();  // once per child
  children[2]->OnFinishActions.Invoke();  // was finished already: not hooked
  EXPECT_EQ(Index(), 1);
  Controller::PreviousStep();  // loaded again: the old hooks stop, new ones are added
  // This child was hooked on both loads. The index reaches 1 and not 2, which shows that the hook
  // from the first load no longer moves the tour.
  children[1]->OnFinishActions.Invoke();
  EXPECT_EQ(Index(), 1);
}

}  // namespace
}  // namespace Quorvanta::test
