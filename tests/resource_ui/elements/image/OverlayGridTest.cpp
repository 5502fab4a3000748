// The overlay grid: placement in squares, pointer and keyboard editing, the resize handle
// and the layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/graphics/RawImage.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/elements/image/OverlayElementData.h"
#include "resource_ui/elements/image/OverlayElementScale.h"
#include "resource_ui/elements/image/OverlayKindViews.h"
#include "resource_ui/elements/image/OverlayLayer.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"
#include "tests/resource_ui/elements/image/ImageTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using UI::ResourceUI::OverlayElementView;
using UI::ResourceUI::OverlayLayer;
using UI::ResourceUI::TextOverlayElementData;

// Holds one image with one text overlay, drawn and ready. The overlay starts at (0, 0) with 5 x 5
// squares on the default grid of 30 x 30, and the expected numbers in the tests build on these
// values.
class OverlayGridTest : public ImageTest {
 protected:
  // The overlay is added to the image before drawing, so the image brings it along. Its view does
  // not exist until the queued drawing has had its frames; the fatal check stops the test body
  // from running with a null view.
  void SetUp() override {
    ImageTest::SetUp();
    image = Add<ImageElementData>("Rating plate");
    overlay = AddTo<TextOverlayElementData>(image, "Volts");
    imageView = DrawnImage(image);
    engine::Player::Run(2);  // the overlay comes through the draw queue
    view = overlay->overlayView();
    ASSERT_NE(view, nullptr);
    container = imageView->overlayContainer();
  }
  void TearDown() override {
    // Key state is shared by the whole process, so a key left down would carry over into the next
    // test.
    Input::Reset();
    ImageTest::TearDown();
  }
  // Shift goes down before the key and comes up after it, so it is held in the frame that sees the
  // key. The second frame lets the release be seen; without it, repeated taps of one key could
  // look like a single long press.
  static void Tap(KeyCode key, bool shift = false) {
    if (shift) Input::state().PressKey(KeyCode::LeftShift);
    Input::state().PressKey(key);
    engine::Player::Frame();
    Input::state().ReleaseKey(key);
    if (shift) Input::state().ReleaseKey(KeyCode::LeftShift);
    engine::Player::Frame();
  }
  // Sends the pointer-down event straight to the overlay without a raycast, so it arrives wherever
  // the overlay lies and whatever covers it.
  void Press() {
    engine::PointerEventData data;
    engine::ExecuteEvents::Execute(view->sceneObject(), data,
                                   engine::ExecuteEvents::pointerDownHandler);
  }
  void DragTo(Vector2 screen) {
    // Only the position is filled in, and no begin-drag event comes first, so the overlay has to
    // place itself from the pointer position alone.
    engine::PointerEventData data;
    data.position = screen;
    engine::ExecuteEvents::Execute(view->sceneObject(), data, engine::ExecuteEvents::dragHandler);
  }
  // The screen point at fractions (fx, fy) of the grid picture.
  Vector2 OnGrid(float fx, float fy) const {
    // Interpolates between two opposite corners. Fractions outside 0 to 1 are allowed and give
    // points beyond the grid, which the clamping test relies on.
    const auto corners = container->grid->rectTransform()->GetWorldCorners();
    return {corners[0].x + fx * (corners[2].x - corners[0].x),
            corners[0].y + fy * (corners[2].y - corners[0].y)};
  }
  void Layout() {
    // A square element for the square default grid. The call below is qualified because this
    // method hides the base fixture's Layout of the same name.
    imageView->rectTransform()->sizeDelta({300.0f, 300.0f});
    ElementTest::Layout(imageView);
  }
  bool Editing() const {
    return container->draggingElement() == static_cast<UI::ResourceUI::IOverlayElement*>(view);
  }

  std::shared_ptr<ImageElementData> image;
  std::shared_ptr<TextOverlayElementData> overlay;
  ImageElementView* imageView = nullptr;
  OverlayElementView* view = nullptr;
  OverlayContainer* container = nullptr;
};

TEST_F(OverlayGridTest, ANewOverlayCoversItsSquaresAndFollowsAGridChange) {
  ASSERT_EQ(container->childOverlayElements().size(), 1u);
  auto* rect = view->rectTransform();
  EXPECT_EQ(rect->anchorMin(), Vector2(0.0f, 0.0f));
  // Anchors are fractions of the grid: 5 of 30 squares is 1/6. After the grid grows to 60 the same
  // 5 squares are 1/12, so only the anchors move and the stored size stays.
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 1.0f / 6.0f);
  EXPECT_EQ(view->transform()->parent()->sceneObject()->name(), "Labels") << "its kind's layer";
  imageView->overlayGridSize({60.0f, 60.0f});
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f / 12.0f);
  EXPECT_EQ(overlay->overlaySize(), Vector2(5.0f, 5.0f)) << "sizes stay in squares";
}

TEST_F(OverlayGridTest, AStoredSizeBelowOneSquareReadsAsOne) {
  overlay->SetPropertyData(
      std::make_shared<UI::ResourceUI::Vector2PropertyData>("overlaySize", Vector2(0.0f, -4.0f)));
  EXPECT_EQ(overlay->overlaySize(), Vector2(1.0f, 1.0f));
  // Goes through the view, while the step above writes the record directly. Each side is limited
  // by itself: 0.5 becomes 1 and 3 is kept.
  view->overlaySize({0.5f, 3.0f});
  EXPECT_EQ(overlay->overlaySize(), Vector2(1.0f, 3.0f));
}

TEST_F(OverlayGridTest, ArrowKeysMoveWithinTheGridAndShiftResizesNeverBelowOne) {
  SetEditMode(true);
  Press();
  ASSERT_TRUE(Editing());
  // Ten taps more than the grid has squares. The position may reach 30 itself even though the
  // overlay is 5 wide, so the limit is the grid's side and not the side less the overlay's size.
  for (int i = 0; i < 40; ++i)
    Tap(KeyCode::RightArrow);
  EXPECT_EQ(overlay->overlayPosition(), Vector2(30.0f, 0.0f)) << "stops at the grid's edge";
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(overlay->overlayPosition(), Vector2(30.0f, 1.0f));
  // Starts the resizing at the smallest size, so Shift with Left has nothing to take away. Shift
  // with Up adds one square of height.
  view->overlaySize({1.0f, 1.0f});
  Tap(KeyCode::LeftArrow, true);
  EXPECT_EQ(overlay->overlaySize(), Vector2(1.0f, 1.0f));
  Tap(KeyCode::UpArrow, true);
  EXPECT_EQ(overlay->overlaySize(), Vector2(1.0f, 2.0f));
  EXPECT_EQ(overlay->overlayPosition(), Vector2(30.0f, 1.0f)) << "Shift does not move";
  Tap(KeyCode::Return);
  EXPECT_FALSE(Editing());
  EXPECT_FALSE(view->keyboardControlled);
}

TEST_F(OverlayGridTest, APressTogglesEditingOnlyInEditMode) {
  Press();
  EXPECT_FALSE(Editing()) << "not outside edit mode";
  SetEditMode(true);
  Press();
  EXPECT_TRUE(Editing());
  EXPECT_TRUE(view->editorDropdown->sceneObject()->activeSelf());
  Press();
  EXPECT_FALSE(Editing());
  EXPECT_FALSE(view->editorDropdown->sceneObject()->activeSelf());
  // The last press ended the editing, so this one starts it again for the click on the handle. The
  // same is done before the overlay is made non-interactable; otherwise both checks would pass
  // without testing anything.
  Press();
  engine::PointerEventData click;
  engine::ExecuteEvents::Execute(view->editorDropdown->sceneObject(), click,
                                 engine::ExecuteEvents::pointerClickHandler);
  EXPECT_FALSE(Editing()) << "a click on its edit handle ends the editing";
  Press();
  view->interactable(false);
  EXPECT_FALSE(Editing()) << "a non-interactable overlay is not edited";
  EXPECT_FALSE(view->canvasGroup()->blocksRaycasts());
}

TEST_F(OverlayGridTest, DraggingPutsTheCornerUnderThePointerInEditModeOnly) {
  // The grid needs a real size first, as OnGrid turns its corners into screen points.
  Layout();
  DragTo(OnGrid(0.4f, 0.25f));
  EXPECT_EQ(overlay->overlayPosition(), Vector2(0.0f, 0.0f)) << "outside edit mode";
  SetEditMode(true);
  DragTo(OnGrid(0.4f, 0.25f));
  // 0.4 x 30 = 12 and 0.25 x 30 = 7.5: dragging does not round to whole squares, unlike the arrow
  // keys, which move by one. The tolerance covers the way through screen coordinates and back.
  EXPECT_NEAR(overlay->overlayPosition().x, 12.0f, 1e-3f);
  EXPECT_NEAR(overlay->overlayPosition().y, 7.5f, 1e-3f);
  EXPECT_TRUE(view->keyboardControlled);
  // Would come to 45 and -30 squares; each axis is clamped separately, to 30 and 0.
  DragTo(OnGrid(1.5f, -1.0f));
  EXPECT_EQ(overlay->overlayPosition(), Vector2(30.0f, 0.0f)) << "clamped to the grid";
}

TEST_F(OverlayGridTest, DraggingOverAPictureOfNoSizeMovesNothing) {
  SetEditMode(true);
  // With both anchors on one point the rect's size is sizeDelta alone, so the picture becomes
  // exactly 0 x 0. A pointer position cannot be expressed as a fraction of that, and the stored
  // position must stay as it was.
  imageView->image->rectTransform()->anchorMin({0.5f, 0.5f});
  imageView->image->rectTransform()->anchorMax({0.5f, 0.5f});
  imageView->image->rectTransform()->sizeDelta({0.0f, 0.0f});
  DragTo({10.0f, 10.0f});
  EXPECT_EQ(overlay->overlayPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(OverlayGridTest, TheHandleGrowsEveryElevenPixelsUntilKeysLockIt) {
  SetEditMode(true);
  Press();
  auto* scale = view->overlayElementScale.get();
  ASSERT_NE(scale, nullptr);
  engine::PointerEventData data;
  scale->OnBeginDrag(data);
  // One pixel to the right for each event, so the number of OnDrag calls equals the pixels
  // dragged. widths[i] holds the width after pixel i + 1.
  data.delta = {1.0f, 0.0f};
  std::vector<float> widths;
  for (int pixel = 1; pixel <= 25; ++pixel) {
    scale->OnDrag(data);
    widths.push_back(overlay->overlaySize().x);
  }
  EXPECT_EQ(widths[9], 5.0f);
  EXPECT_EQ(widths[10], 6.0f) << "the 11th pixel";
  EXPECT_EQ(widths[20], 6.0f);
  EXPECT_EQ(widths[21], 7.0f) << "the 22nd pixel";
  // 25 pixels made two steps of 11, and the remaining 25 - 22 = 3 stay collected towards the next
  // step.
  EXPECT_FLOAT_EQ(scale->xScale, 3.0f);
  scale->OnEndDrag(data);

  // Moving by key locks the handle. The 15 pixels that follow are more than a step needs, so an
  // unlocked handle would have grown the overlay to 8.
  Tap(KeyCode::RightArrow);
  scale->OnBeginDrag(data);
  for (int pixel = 0; pixel < 15; ++pixel)
    scale->OnDrag(data);
  EXPECT_EQ(overlay->overlaySize().x, 7.0f) << "locked after a key move";
  // The first press ends the editing and the second starts it again, which lifts the lock. The
  // drag then goes on without a new OnBeginDrag.
  Press();
  Press();
  for (int pixel = 0; pixel < 11; ++pixel)
    scale->OnDrag(data);
  EXPECT_EQ(overlay->overlaySize().x, 8.0f) << "free again after two presses";
}

TEST_F(OverlayGridTest, LayersDrawInAscendingOrderAndKeepTheirCreationOrder) {
  // The higher order is added first, so sibling positions that merely followed creation would
  // fail. The resulting order from back to front is grid, Labels, Background, Components, Wires.
  OverlayLayer* upper = container->AddLayer("Wires", 2);
  OverlayLayer* lower = container->AddLayer("Components", 1);
  EXPECT_LT(lower->transform()->GetSiblingIndex(), upper->transform()->GetSiblingIndex());
  OverlayLayer* lowest = container->AddLayer("Background", -1);
  EXPECT_LT(lowest->transform()->GetSiblingIndex(), lower->transform()->GetSiblingIndex());
  EXPECT_EQ(lowest->transform()->GetSiblingIndex(),
            container->FindLayer("Labels")->transform()->GetSiblingIndex() + 1)
      << "equal orders keep their creation order";
  EXPECT_GT(lowest->transform()->GetSiblingIndex(),
            container->grid->transform()->GetSiblingIndex());
  // The name is the key: a known name returns the existing layer and creates no second one, so
  // layers() below still lists four.
  EXPECT_EQ(container->AddLayer("Wires", 9), upper) << "found by name, order ignored";
  std::vector<std::string> names;
  // layers() keeps the order of creation, which differs from the sibling order checked above. Code
  // that needs the drawing order has to use the sibling index.
  for (OverlayLayer* layer : container->layers())
    names.push_back(layer->sceneObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Labels", "Wires", "Components", "Background"}));
}

TEST_F(OverlayGridTest, HidingALayerStopsClicksAtOnceAndFadesOut) {
  OverlayLayer* layer = container->FindLayer("Labels");
  ASSERT_NE(layer, nullptr);
  layer->SetVisible(false);
  // Raycasts and alpha change at different times: blocking follows the call immediately, while
  // alpha is left to a tween over the next frames.
  EXPECT_FALSE(layer->canvasGroup->blocksRaycasts());
  EXPECT_FLOAT_EQ(layer->canvasGroup->alpha(), 1.0f) << "the fade has only begun";
  engine::Player::Run(12);  // 0.2 s
  EXPECT_GT(layer->canvasGroup->alpha(), 0.0f);
  layer->SetVisible(true);
  EXPECT_TRUE(layer->canvasGroup->blocksRaycasts()) << "clicks come back at once";
  // tween holds a positive id while a fade runs and -1 once it has ended, so it must be read
  // before the remaining frames are played.
  const int fading = layer->tween;
  EXPECT_GT(fading, 0);
  engine::Player::Run(30);
  EXPECT_FLOAT_EQ(layer->canvasGroup->alpha(), 0.0f) << "still visible: no fade in was started";
  EXPECT_EQ(layer->tween, -1) << "no fade runs";
  EXPECT_FALSE(layer->isVisible());
}

}  // namespace
}  // namespace Quorvanta::Tests
