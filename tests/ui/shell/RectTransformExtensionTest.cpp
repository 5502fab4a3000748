/*
 * Exercises the layout and scrolling helpers of the UI shell: rectangle sizes and offsets, padding
 * by weight, the scroll-to-top button, scrolling to an item, scaling by distance, the template
 * pool and the sort order override. Objects are built in code and frames are run where a component
 * needs to start or an animation needs to finish. The scroll tests share a fixture that builds a
 * view with known sizes, so the expected positions can be worked out by hand. Several tests invoke
 * the view's change event directly instead of dragging the content.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/rect/RectTransform.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/shell/DynamicLayoutGroupPadding.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/shell/ScaleWithScroll.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/shell/ScrollToTop.h"
#include "ui/shell/TemplatePoolManager.h"
#include "ui/shell/UISortOrderOverride.h"

namespace Quorvanta::Tests {
namespace {

using engine::RectTransform;
using engine::Vector2;
namespace Rects = UI::RectTransformExtension;

// Gives null for an object with a plain transform, so use it with objects that come from the UI
// factory.
RectTransform* Rect(engine::SceneObject* object) {
  return dynamic_cast<RectTransform*>(object->transform());
}

class RectTransformExtensionTest : public engine::testing::EngineTest {};

TEST_F(RectTransformExtensionTest, ProperSizeFallsBackToTheLayoutElement) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Sized");
  Rect(object)->sizeDelta(Vector2(0, 0));
  auto* element = object->AddComponent<engine::LayoutElement>();
  element->preferredWidth(120);
  element->preferredHeight(30);
  EXPECT_EQ(Rects::GetProperSize(Rect(object)), Vector2(120, 30));
  // One non-zero side is enough to keep the rectangle's own size. The height stays 0 here although
  // the layout element prefers 30.
  Rect(object)->sizeDelta(Vector2(50, 0));
  EXPECT_EQ(Rects::GetProperSize(Rect(object)), Vector2(50, 0)) << "a non-zero size is kept";
}

TEST_F(RectTransformExtensionTest, FillParentAndOffsetsKeepTheOtherCoordinate) {
  engine::SceneObject* parent = engine::UIFactory::CreateUIObject("Parent");
  Rect(parent)->sizeDelta(Vector2(400, 200));
  engine::SceneObject* child = engine::UIFactory::CreateUIObject("Child", parent->transform());
  // Filling the parent stretches the anchors over it with zero offsets, so the width becomes the
  // parent's 400. The setters that follow change one coordinate and leave the other, which is why
  // the zeros remain in the expected offsets.
  Rects::FillParent(Rect(child));
  EXPECT_EQ(Rect(child)->rect().width, 400.0f);
  Rects::SetOffsetMinX(Rect(child), 10);
  Rects::SetOffsetMaxY(Rect(child), -20);
  EXPECT_EQ(Rect(child)->offsetMin(), Vector2(10, 0));
  EXPECT_EQ(Rect(child)->offsetMax(), Vector2(0, -20));
  Rects::SetAnchorX(Rect(child), 0.25f, 0.75f);
  EXPECT_EQ(Rect(child)->anchorMin(), Vector2(0.25f, 0));
  EXPECT_EQ(Rect(child)->anchorMax(), Vector2(0.75f, 1));
  // Neither the child nor its parent sits below a canvas, and the search then ends with null.
  EXPECT_EQ(Rects::GetParentCanvas(Rect(child)), nullptr);
}

TEST_F(RectTransformExtensionTest, PaddingPlacesTheCellByWeight) {
  engine::SceneObject* parent = engine::UIFactory::CreateUIObject("Parent");
  Rect(parent)->sizeDelta(Vector2(500, 300));
  engine::SceneObject* row = engine::UIFactory::CreateUIObject("Row", parent->transform());
  auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
  auto* padding = row->AddComponent<UI::DynamicLayoutGroupPadding>();
  padding->cellSize = Vector2(100, 100);
  // The parent is 500 wide and the cell 100, which leaves 400 to share out. A weight of 0.25 puts
  // 100 of it on the left and the remaining 300 on the right.
  padding->horizontalWeight = 0.25f;
  engine::Player::Run(1);
  EXPECT_EQ(group->padding.left, 100);
  EXPECT_EQ(group->padding.right, 300);
  EXPECT_EQ(group->padding.top, 0) << "a horizontal group keeps its vertical padding";
}

TEST_F(RectTransformExtensionTest, ScrollToTopShowsBelowSevenTenthsAndHidesAboveEight) {
  engine::ScrollRect* view = engine::UIFactory::CreateScrollView(nullptr);
  engine::Button* button = engine::UIFactory::CreateButton(view->transform(), "Top");
  auto* top = button->sceneObject()->AddComponent<UI::ScrollToTop>();
  top->scrollRect = view;
  engine::Player::Run(1);
  EXPECT_FALSE(top->shown);
  struct Step {
    float position;
    bool shown;
  };
  // The order of the steps matters, because the position 0.75 lies between the two limits and
  // keeps the current state. It leaves the button hidden at first, but shown once 0.65 has turned
  // it on.
  for (const Step& s :
       {Step{0.75f, false}, Step{0.65f, true}, Step{0.75f, true}, Step{0.85f, false}}) {
    SCOPED_TRACE(s.position);
    view->onValueChanged.Invoke(Vector2(0, s.position));
    EXPECT_EQ(top->shown, s.shown);
  }
  // Shows the button again, since the last step hid it. The 40 frames let the animation reach its
  // resting place and full alpha.
  view->onValueChanged.Invoke(Vector2(0, 0.5f));
  engine::Player::Run(40);
  EXPECT_EQ(Rect(button->sceneObject())->anchoredPosition(), Vector2(-20, 20));
  EXPECT_EQ(button->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_TRUE(button->GetComponent<engine::CanvasGroup>()->interactable());
}

class ScrollViewTest : public engine::testing::EngineTest {
 protected:
  // A 200 x 200 view over a 200 x 1000 content with a 50 high item at `y` from the top.
  void Build(float y) {
    // A test may call this more than once. The members then refer to the newest view, and the
    // older one stays in the scene.
    view = engine::UIFactory::CreateScrollView(nullptr);
    Rect(view->sceneObject())->sizeDelta(Vector2(200, 200));
    RectTransform* content = view->content();
    content->anchorMin(Vector2(0, 1));
    content->anchorMax(Vector2(1, 1));
    // With anchors and pivot at the top edge, the content's anchored y is the distance scrolled: 0
    // shows the top and larger values move the content up.
    content->pivot(Vector2(0.5f, 1));
    content->sizeDelta(Vector2(0, 1000));
    content->anchoredPosition(Vector2());
    item = Rect(engine::UIFactory::CreateUIObject("Item", content));
    item->anchorMin(Vector2(0.5f, 1));
    item->anchorMax(Vector2(0.5f, 1));
    item->pivot(Vector2(0.5f, 1));
    item->sizeDelta(Vector2(100, 50));
    item->anchoredPosition(Vector2(0, -y));
    mover = view->sceneObject()->AddComponent<UI::ScrollRectToTarget>();
  }
  engine::ScrollRect* view = nullptr;
  RectTransform* item = nullptr;
  UI::ScrollRectToTarget* mover = nullptr;
};

TEST_F(ScrollViewTest, VisibleTargetStaysAndHiddenOneComesIntoView) {
  Build(20);
  // The item spans 20 to 70 below the top, which fits in the 200 high viewport, so the content
  // must not move.
  mover->ScrollTo(item, 0);
  engine::Player::Run(30);
  EXPECT_EQ(view->content()->anchoredPosition(), Vector2(0, 0));

  Build(400);  // its bottom 450 below the top of a 200 high viewport
  mover->ScrollTo(item, 0, 10);
  engine::Player::Run(30);
  // The item's bottom at 450 less the viewport's height of 200 gives 250. The view goes 5 further,
  // and the 10 passed as the third argument is added to that, for a total of 265.
  EXPECT_NEAR(view->content()->anchoredPosition().y, 250 + 5 + 10, 1e-3f);
}

TEST_F(ScrollViewTest, InactiveViewDoesNotScroll) {
  Build(400);
  view->sceneObject()->SetActive(false);
  // A request made while the view is inactive is dropped and not kept for later: the content has
  // still not moved 30 frames after reactivation.
  mover->ScrollTo(item, 0);
  view->sceneObject()->SetActive(true);
  engine::Player::Run(30);
  EXPECT_EQ(view->content()->anchoredPosition(), Vector2(0, 0));
}

TEST_F(ScrollViewTest, ItemsScaleByDistanceFromTheCentreLine) {
  Build(0);
  item->anchorMin(Vector2(0, 1));
  item->anchorMax(Vector2(0, 1));
  item->pivot(Vector2(0, 1));
  auto* scale = item->sceneObject()->AddComponent<UI::ScaleWithScroll>();
  // The centre line is the viewport's position plus half its width, which puts it in the middle
  // when that position is the left edge.
  const float centre =
      view->viewport()->position().x + Rects::GetProperSize(view->viewport()).x / 2;
  struct Case {
    float offset;
    float scale;
  };
  // The scale falls from 1.1 on the centre line to 1.0 at a distance of 100. The same slope would
  // give 0.85 at 250, so the expected 0.9 shows the lower bound. The negative offset shows that
  // distance counts on the left side as well.
  for (const Case& c : {Case{0, 1.1f}, Case{100, 1.0f}, Case{-250, 0.9f}}) {
    SCOPED_TRACE(c.offset);
    item->position(engine::Vector3(centre + c.offset, item->position().y, 0));
    view->onValueChanged.Invoke(Vector2());
    EXPECT_NEAR(item->localScale().x, c.scale, 1e-5f);
  }
  // On the centre line an enabled component would set 1.1. The 0.9 left by the last case shows
  // that the event is ignored.
  scale->enabled(false);
  item->position(engine::Vector3(centre, item->position().y, 0));
  view->onValueChanged.Invoke(Vector2());
  EXPECT_NEAR(item->localScale().x, 0.9f, 1e-5f) << "not while disabled";
}

TEST_F(RectTransformExtensionTest, PoolHandsEachTemplateOutOnce) {
  engine::SceneObject* pool = engine::SceneObject::Create("Pool");
  engine::SceneObject* group = engine::SceneObject::Create("Group", pool->transform());
  engine::SceneObject* separator =
      engine::SceneObject::Create("ResourceUI/WindowElements/Separator", group->transform());
  separator->SetActive(false);
  // A second template with the same path is reported as an error. The first one stays in the pool,
  // as the pointer comparison below shows, even though it is inactive.
  engine::SceneObject::Create("ResourceUI/WindowElements/Separator", group->transform());
  auto* manager = pool->AddComponent<UI::TemplatePoolManager>();
  engine::Player::Run(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "twice"));
  // Templates are looked up by their whole path, so an equal last part is not enough.
  EXPECT_EQ(manager->GetTemplateFromPool("Other/Separator"), nullptr);
  EXPECT_EQ(manager->GetTemplateFromPool("ResourceUI/WindowElements/Separator"), separator);
  // The pool activates a template as it hands it out, and from then on the same path gives null.
  EXPECT_TRUE(separator->activeSelf());
  EXPECT_EQ(manager->GetTemplateFromPool("ResourceUI/WindowElements/Separator"), nullptr);
}

TEST_F(RectTransformExtensionTest, SortOrderOverrideMakesADrawingRoot) {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  engine::SceneObject* panel = engine::UIFactory::CreateUIObject("Panel", canvas->transform());
  // The sort order is set before the first frame, in which the component gives the panel a canvas
  // of its own and applies the value to it.
  panel->AddComponent<UI::UISortOrderOverride>()->sortOrder = 7;
  engine::Player::Run(1);
  auto* own = panel->GetComponent<engine::Canvas>();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->overrideSorting());
  EXPECT_EQ(own->sortingOrder(), 7);
}

}  // namespace
}  // namespace Quorvanta::Tests
