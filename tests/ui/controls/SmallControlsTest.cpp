/*
 * Covers a button, a hover-widened panel, a styled toggle, a click blocker, a logo animation block
 * and a highlight bar. The tests build the objects they need, change a state and mostly run frames
 * until the transition has ended before reading the result. Frames count as sixtieths of a second,
 * so 114 of them are 1.9 s. The logo block needs no frames, as it is handed its time directly.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/StyledToggle.h"
#include "ui/controls/ToggleWidth.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI;

class SmallControlsTest : public engine::testing::EngineTest {};

TEST_F(SmallControlsTest, QuorvantaButtonWidthCountsShownLabelAndIcon) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Button");
  auto* button = object->AddComponent<QuorvantaButton>();
  // Text, icon and shadow are added after the button and never assigned to it; it has to find them
  // among its children.
  engine::SceneObject* label = engine::UIFactory::CreateUIObject("Text", object->transform());
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize(20);
  engine::SceneObject* iconObject = engine::UIFactory::CreateUIObject("Icon", object->transform());
  iconObject->AddComponent<FontIcon>();
  engine::SceneObject* shadow = engine::UIFactory::CreateUIObject("Shadow", object->transform());
  shadow->AddComponent<engine::CanvasGroup>();

  button->SetText("0123456789");  // ten characters at 0.5 x 20
  // The text takes 10 x 0.5 x 20 = 100. The button keeps 40 with both children hidden, as checked
  // below, which leaves 40 for the icon: 100 + 40 + 40 = 180.
  EXPECT_EQ(button->minWidth(), 180.0f);
  label->SetActive(false);
  iconObject->SetActive(false);
  EXPECT_EQ(button->minWidth(), 40.0f);

  button->interactable(false);
  // The shadow fades rather than jumps, so it gets 20 frames to reach zero.
  engine::Player::Run(20);
  EXPECT_EQ(button->shadow->alpha(), 0.0f) << "lowered while not interactable";
  EXPECT_FALSE(button->interactable());
  button->SetIcon(FontAwesomeSolidHelper::GetIcon("wrench")->fontIconImageData);
  EXPECT_EQ(button->icon->text(), "\xEF\x82\xAD");
}

class ToggleWidthTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    panel = engine::UIFactory::CreateUIObject("Panel")->AddComponent<ToggleWidth>();
    // The limits are set before Toggle, which moves the panel towards one of them. The 40 frames
    // then let it settle at 60, the width the test starts from.
    panel->minWidth = 60;
    panel->maxWidth = 240;
    panel->Toggle(false);
    engine::Player::Run(40);
  }
  // The panel animates its layout element's minimum width, so that value stands for its width
  // here.
  float width() const { return panel->layoutElement->minWidth(); }
  ToggleWidth* panel = nullptr;
  engine::PointerEventData pointer;
};

TEST_F(ToggleWidthTest, HoverWidensACollapsedPanelAfterTwoSeconds) {
  EXPECT_EQ(width(), 60.0f);
  panel->OnPointerEnter(pointer);
  engine::Player::Run(114);  // 1.9 s
  panel->OnPointerExit(pointer);
  // These frames carry the time past the 2 s mark, 154 frames or about 2.6 s after entering. A
  // width still at 60 therefore shows that leaving cancelled the pending widening.
  engine::Player::Run(40);
  EXPECT_EQ(width(), 60.0f) << "left before the 2 s";

  panel->OnPointerEnter(pointer);
  // One frame more than the 120 that make up 2 s; the widening itself then needs the 40 frames
  // below.
  engine::Player::Run(121);
  EXPECT_TRUE(panel->isHovered);
  engine::Player::Run(40);
  EXPECT_EQ(width(), 240.0f);

  // A click presses and selects: the panel ends collapsed with the hover cleared.
  panel->OnPointerDown(pointer);
  engine::BaseEventData selection;
  panel->OnSelect(selection);
  EXPECT_FALSE(panel->isHovered);
  EXPECT_FALSE(panel->isOn());
  engine::Player::Run(40);
  EXPECT_EQ(width(), 60.0f);
}

TEST_F(SmallControlsTest, StyledToggleOffLookKeepsItsState) {
  // The palette holds just the two colours the toggle is checked against: "Primary 1" when on,
  // "Grey" when off or not interactable.
  StyleManager::SetCurrentStyle(
      R"([{"id": "Grey", "colorHex": "808080"}, {"id": "Primary 1", "colorHex": "0000FF"}])");
  engine::Toggle* toggle = engine::UIFactory::CreateToggle(nullptr);
  toggle->sceneObject()->AddComponent<engine::CanvasGroup>();
  engine::SceneObject* mark = engine::UIFactory::CreateUIObject("Mark", toggle->transform());
  auto* image = mark->AddComponent<MaterialImage>();
  toggle->isOn(true);
  auto* styled = toggle->sceneObject()->AddComponent<StyledToggle>();
  styled->stylableObjects.emplace_back(mark);
  styled->Toggle(true);
  // 130 frames, a little over 2 s, let the colour change finish.
  engine::Player::Run(130);
  EXPECT_EQ(image->color(), engine::Color(0, 0, 1, 1));

  styled->interactable(false);
  engine::Player::Run(130);
  // Losing interactability changes only the look: the toggle stays on while the image turns grey,
  // 0x80 being 128 of 255, and the canvas group drops to half alpha.
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(styled->interactable());
  EXPECT_EQ(styled->canvasGroup->alpha(), 0.5f);
  EXPECT_NEAR(image->color().r, 128.0f / 255.0f, 1e-5f);
}

TEST_F(SmallControlsTest, BlockerHidesOnlyWhenOff) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Blocker");
  auto* blocker = object->AddComponent<Blocker>();
  int clicks = 0;
  blocker->onClickHandler.AddListener([&clicks] { ++clicks; });
  blocker->Show(0);
  engine::Player::Run(20);
  // With true the call leaves the blocker up. The frames after it would reveal a fade that started
  // late.
  blocker->Hide(true);
  engine::Player::Run(20);
  EXPECT_EQ(blocker->canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(blocker->canvasGroup->blocksRaycasts());
  engine::PointerEventData click;
  // A click does two things: it calls the handler once and fades the blocker out, which also ends
  // its interactability.
  blocker->OnPointerClick(click);
  engine::Player::Run(20);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(blocker->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(blocker->canvasGroup->interactable());
}

TEST_F(SmallControlsTest, LogoBlockMovesAfterItsDelay) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Block");
  auto* block = object->AddComponent<LoadingLogoAnimationBlock>();
  block->moveTransform = object->transform();
  block->canvasGroup = object->AddComponent<engine::CanvasGroup>();
  block->startPos = engine::Vector3(0, 0, 0);
  block->endPos = engine::Vector3(10, 20, 0);
  block->startAlpha = 0;
  block->endAlpha = 1;
  block->delay = 0.5f;
  // Progress runs from the delay to time 1. At 0.25 the block still waits at its start, at 0.75 it
  // is (0.75 - 0.5) / (1 - 0.5) = 0.5 of the way, giving x = 5 and alpha 0.5, and at 1 it has
  // arrived.
  for (auto [time, x, alpha] : {std::tuple{0.25f, 0.0f, 0.0f}, std::tuple{0.75f, 5.0f, 0.5f},
                                std::tuple{1.0f, 10.0f, 1.0f}}) {
    SCOPED_TRACE(time);
    block->Animate(time);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, x);
    EXPECT_FLOAT_EQ(block->canvasGroup->alpha(), alpha);
  }
}

TEST_F(SmallControlsTest, HighlightGrowsOnAndCollapsesAtOnce) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Bar");
  auto* bar = object->AddComponent<HighlightAnimation>();
  // Adding the component collapses the bar at once, along x only.
  EXPECT_EQ(object->transform()->localScale(), engine::Vector3(0, 1, 1));
  bar->Toggle(true);
  engine::Player::Run(20);
  EXPECT_EQ(object->transform()->localScale(), engine::Vector3(1, 1, 1));
  bar->Toggle(false);
  // No frame runs in between: growing is animated, collapsing is immediate.
  EXPECT_EQ(object->transform()->localScale(), engine::Vector3(0, 1, 1));
}

}  // namespace
}  // namespace Quorvanta::Tests
