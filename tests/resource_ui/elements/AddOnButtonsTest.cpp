// The add-on button strip: which buttons show, their grid, their fades.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using UI::ResourceUI::AddOnButtonsContainer;

// Builds an add-on strip on the fixture's canvas and checks which buttons show, where they stand
// and whether they take clicks. Layout tests switch the buttons on directly through ShowFirst,
// while the others go through the strip's setters, which decide for themselves whether a button
// shows. Positions and sizes are valid only after a layout pass. The teleport tests also need an
// inspector, a camera or a menu in the scene, since the strip looks locations up there.
class AddOnButtonsTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    strip = AddOnButtonsContainer::Build(canvas->transform());
  }
  // Shows the first n buttons of the strip order.
  void ShowFirst(int n) {
    // The array follows the strip's own order, from the teleport to the guide, so the first n
    // entries are also the leftmost n buttons.
    engine::Button* order[] = {strip->inspectionTargetButton.get(),
                               strip->toolButton.get(),
                               strip->moreInfoButton.get(),
                               strip->externalLinkButton.get(),
                               strip->resourceWindowToggleButton.get(),
                               strip->interactionHelperButton.get(),
                               strip->procedureGuideButton.get()};
    // Buttons from n on are switched off as well, so a call does not depend on what an earlier one
    // showed. The bound must match the length of the array.
    for (int i = 0; i < 7; ++i)
      order[i]->sceneObject()->SetActive(i < n);
  }
  // Walks the active buttons backwards, because the columns are filled from the right edge and the
  // last button is placed first.
  std::vector<Vector2> Positions() const {
    std::vector<Vector2> result;
    auto buttons = strip->ActiveAddOns();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
      result.push_back((*it)->anchoredPosition());
    return result;
  }
  Vector2 Size() const { return strip->rectTransform()->rect().size(); }
  AddOnButtonsContainer* strip = nullptr;
};

TEST_F(AddOnButtonsTest, ButtonsFillColumnsFromTheRightEdge) {
  struct Case {
    int n;
    std::vector<Vector2> positions;  // last button first
    Vector2 size;
  };
  // Each button takes 26 by 26. Up to five buttons use at most two rows, six and seven use three,
  // and columns left of the rightmost are full. Five split from the right into 1 + 2 + 2, three
  // columns, so the size is 3 * 26 = 78 by 2 * 26 = 52. Within a column the buttons are centred:
  // two stand at 13 and -13, three at 26, 0 and -26.
  const std::vector<Case> cases = {
      {1, {{0, 0}}, {26, 26}},
      {3, {{0, 0}, {-26, 13}, {-26, -13}}, {52, 52}},
      {4, {{0, 13}, {0, -13}, {-26, 13}, {-26, -13}}, {52, 52}},
      {5, {{0, 0}, {-26, 13}, {-26, -13}, {-52, 13}, {-52, -13}}, {78, 52}},
      {6, {{0, 26}, {0, 0}, {0, -26}, {-26, 26}, {-26, 0}, {-26, -26}}, {52, 78}},
      {7, {{0, 0}, {-26, 26}, {-26, 0}, {-26, -26}, {-52, 26}, {-52, 0}, {-52, -26}}, {78, 78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ShowFirst(c.n);
    strip->SetLayoutHorizontal();
    strip->SetLayoutVertical();
    EXPECT_EQ(Positions(), c.positions);
    EXPECT_EQ(Size(), c.size);
  }
  // Seven buttons: the guide stands alone in the rightmost column.
  EXPECT_EQ(strip->procedureGuideButton->rectTransform()->anchoredPosition(), Vector2(0, 0));
}

TEST_F(AddOnButtonsTest, AHiddenStripTakesNoRoomAndTwoButtonsTakeTwoColumns) {
  ShowFirst(2);
  strip->SetLayoutHorizontal();
  // Despite its name, minHeight gives the room the strip needs across: two columns, 2 * 26 = 52.
  // The strip is one row tall, hence the 26 on the next line.
  EXPECT_FLOAT_EQ(strip->minHeight(), 52.0f);
  EXPECT_FLOAT_EQ(strip->height(), 26.0f);
  strip->sceneObject()->SetActive(false);
  // Hiding the strip brings the value to zero without a new layout pass.
  EXPECT_FLOAT_EQ(strip->minHeight(), 0.0f);
}

TEST_F(AddOnButtonsTest, SettersShowAButtonPerAddOnWithOneClickAction) {
  int clicks = 0;
  strip->SetMoreInfo("", [&clicks] { ++clicks; });
  strip->SetExternalLink("");
  // None of these three calls may show a button, even though the first one brings an action with
  // it.
  strip->SetTool(nullptr);
  EXPECT_TRUE(strip->ActiveAddOnNames().empty());
  strip->SetMoreInfo("Help", [&clicks] { ++clicks; });
  // The two actions add different amounts so the total tells them apart: 10 means only the second
  // ran, 11 would mean both did.
  strip->SetMoreInfo("Help", [&clicks] { clicks += 10; });
  strip->SetTool(std::make_shared<UI::ResourceUI::ToolPropertyData>("Multimeter"));
  strip->SetProcedureGuide(std::make_shared<UI::ResourceUI::ProcedureGuidePropertyData>("pg", ""),
                           nullptr);
  // The names come in strip order and not in the order of the calls, where more info was set
  // before the tool.
  EXPECT_EQ(strip->ActiveAddOnNames(), (std::vector<std::string>{"tool", "more_info", "guide"}));
  Click(strip->moreInfoButton.get());
  EXPECT_EQ(clicks, 10) << "a setter replaces the button's listener";
  // The counter is static and may already have been raised, so only the difference is checked.
  const int before = UI::ResourceUI::ProcedureGuidePropertyData::startRequests();
  Click(strip->procedureGuideButton.get());
  EXPECT_EQ(UI::ResourceUI::ProcedureGuidePropertyData::startRequests(), before + 1);
}

TEST_F(AddOnButtonsTest, ATeleportShowsOnlyForALocationAnInspectorKnows) {
  auto teleport = std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Furnace closet");
  // Kept for two calls: the same data is refused while there is no inspector and accepted once one
  // lists the location.
  strip->SetInspectionTarget(teleport);
  EXPECT_EQ(strip->ButtonNamed("teleport"), nullptr) << "no inspector";
  auto* inspector =
      engine::SceneObject::Create("Targets")->AddComponent<ViewHandling::InspectorController>();
  auto* target =
      engine::SceneObject::Create("Closet")->AddComponent<ViewHandling::InspectionTarget>();
  target->LocationName = "Furnace closet";
  inspector->AutomaticallyGrabInspectorLocations = false;
  inspector->InspectorObjectList = {target};
  strip->SetInspectionTarget(
      std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Attic"));
  EXPECT_EQ(strip->ButtonNamed("teleport"), nullptr) << "unknown location";
  // The strip decides when the setter is called, so the data is handed over again after the
  // inspector has been filled.
  strip->SetInspectionTarget(teleport);
  EXPECT_NE(strip->ButtonNamed("teleport"), nullptr);
}

// While the inspector lists no targets the camera looks names up among its own, so the
// teleport shows for those and reaches them through the teleport menu.
TEST_F(AddOnButtonsTest, ATeleportToATargetOnlyTheCameraKnowsShowsWhileTheInspectorListsNone) {
  auto* camera =
      engine::SceneObject::Create("Rig")->AddComponent<ViewHandling::InspectionController>();
  auto* closet =
      engine::SceneObject::Create("Closet")->AddComponent<ViewHandling::InspectionTarget>();
  closet->LocationName = "Furnace closet";
  // The target is known to the camera alone; the inspector made below keeps an empty list.
  camera->targets.emplace_back(closet);
  auto* inspector =
      engine::SceneObject::Create("Targets")->AddComponent<ViewHandling::InspectorController>();
  inspector->AutomaticallyGrabInspectorLocations = false;
  // The click further down reaches the camera through this menu, so it has to exist before the
  // button is pressed.
  UI::ResourceUI::TeleporterMenu::Build(canvas->transform());
  auto teleport = std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Furnace closet");

  strip->SetInspectionTarget(
      std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Attic"));
  EXPECT_EQ(strip->ButtonNamed("teleport"), nullptr) << "no target has the location";
  strip->SetInspectionTarget(teleport);
  ASSERT_NE(strip->ButtonNamed("teleport"), nullptr);
  Click(strip->inspectionTargetButton.get());
  EXPECT_EQ(camera->InspectorObject(), closet);

  // Once the inspector lists targets, names are looked up there only.
  auto* blower =
      engine::SceneObject::Create("Blower")->AddComponent<ViewHandling::InspectionTarget>();
  blower->LocationName = "Blower";
  // One listed target is enough to end the fallback. The camera still holds the closet, but its
  // name is no longer looked up there, so the same teleport now stays hidden.
  inspector->InspectorObjectList = {blower};
  strip->SetInspectionTarget(teleport);
  EXPECT_EQ(strip->ButtonNamed("teleport"), nullptr);
}

TEST_F(AddOnButtonsTest, FadingTheStripKeepsClicksButFadingAButtonStopsThemAtOnce) {
  int clicks = 0;
  strip->SetMoreInfo("Help", [&clicks] { ++clicks; });
  strip->ShowHideButtons(false, 0.5f);
  engine::Player::Run(60);
  // The strip is fully transparent here, and the click that follows still counts: fading the whole
  // strip changes only how it looks.
  EXPECT_FLOAT_EQ(strip->canvasGroup->alpha(), 0.0f);
  Click(strip->moreInfoButton.get());
  EXPECT_EQ(clicks, 1);
  strip->ShowHideMoreInfoButton(false, 0.5f);
  // No frame has run since the fade began, so the button must refuse clicks from the start of its
  // fade and not from the end.
  Click(strip->moreInfoButton.get());
  EXPECT_EQ(clicks, 1);
  // A duration of zero takes effect within the call, so the button can be clicked again without
  // running a frame.
  strip->ShowHideMoreInfoButton(true, 0.0f);
  Click(strip->moreInfoButton.get());
  EXPECT_EQ(clicks, 2);
}

TEST_F(AddOnButtonsTest, ANewFadeEndsTheRunningOne) {
  strip->ShowHideButtons(false, 1.0f);
  // A few frames let the first fade get under way but not finish, so the second one starts against
  // a running fade.
  engine::Player::Run(10);
  strip->ShowHideButtons(true, 0.2f);
  engine::Player::Run(30);
  EXPECT_FLOAT_EQ(strip->canvasGroup->alpha(), 1.0f) << "the older fade no longer pulls it down";
  // These frames go past the time at which the first fade would have ended. Were it still alive,
  // it would have pulled the strip to transparent by now.
  engine::Player::Run(60);
  EXPECT_FLOAT_EQ(strip->canvasGroup->alpha(), 1.0f);
}

TEST_F(AddOnButtonsTest, ResetHidesEveryButtonAndTheWidth) {
  ShowFirst(7);
  strip->SetLayoutHorizontal();
  strip->Reset();
  EXPECT_TRUE(strip->ActiveAddOns().empty());
  // Reset clears the stored width itself: no layout pass runs between it and this check.
  EXPECT_FLOAT_EQ(strip->minHeight(), 0.0f);
}

}  // namespace
}  // namespace Quorvanta::Tests
