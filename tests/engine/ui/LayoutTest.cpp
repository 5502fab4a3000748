/*
 * Builds small trees of rectangles, gives them layout inputs, runs a layout pass and compares the
 * resulting sizes and positions with numbers worked out by hand. Inputs come from LayoutElement,
 * Text or Image components; groups and fitters turn them into rectangles. The groups and
 * ContentSizeFitter are run through LayoutRebuilder, either at once or through a queued mark and a
 * frame, while AspectRatioFitter is expected to act as soon as its setters are called.
 * Table-driven tests build a fresh group or parent per case, so one case's placement cannot leak
 * into the next.
 */
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

// Layout inputs of one child on one axis. A value of -1 leaves that input unset, so another
// component on the same object can supply it; 0 is a real request for nothing.
struct Sizes {
  float min, preferred, flexible;
};

// Builders for groups and their children, plus readers that turn anchored positions into distances
// from the group's top-left corner, which is how the expected values are written.
class LayoutTest : public UITest {
 protected:
  // A group rectangle of `size` (pivot in the middle) under a root.
  template <class G>
  G* Group(Vector2 size) {
    // Both anchors sit on one point, so the size delta passed here is the actual size of the
    // group.
    RectTransform* rt =
        MakeRect("Group", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, size);
    return rt->sceneObject()->AddComponent<G>();
  }
  // Gives the child its inputs through a LayoutElement. Heights default to -1, so tests about
  // widths put no height request on the child.
  static RectTransform* Child(LayoutGroup* group, const std::string& name, Sizes width,
                              Sizes height = {-1, -1, -1}) {
    RectTransform* rt = MakeRect(name, group->transform());
    auto* e = rt->sceneObject()->AddComponent<LayoutElement>();
    e->minWidth(width.min);
    e->preferredWidth(width.preferred);
    e->flexibleWidth(width.flexible);
    e->minHeight(height.min);
    e->preferredHeight(height.preferred);
    e->flexibleHeight(height.flexible);
    return rt;
  }
  // The child's left edge and top edge measured from the group's left and top edges.
  static float Left(const RectTransform* r) {
    // The anchored position runs from the anchor to the pivot, so the part of the width left of
    // the pivot is taken off: x 20 with pivot 0.5 and width 30 gives a left edge of 5. This holds
    // only once a group has moved the child's anchors to its top-left corner.
    return r->anchoredPosition().x - r->pivot().x * r->rect().width;
  }
  static float Top(const RectTransform* r) {
    // Vertical coordinates grow upwards, so the sign is turned to get a distance downwards. With y
    // -24, pivot 0.5 and height 40 the top edge is at -(-24 + 20) = 4.
    return -(r->anchoredPosition().y + (1 - r->pivot().y) * r->rect().height);
  }
};

// One arrangement along the group's main axis: the group's width and settings first, then the
// expected widths and left edges of the two children.
struct AlongCase {
  const char* label;
  float width;
  float flexA, flexB;
  bool forceExpand;
  TextAnchor alignment;
  bool reverse;
  float widthA, widthB, leftA, leftB;
};

// At width 105 the group is (105 - 70) / (140 - 70) = 0.5 of the way from minimum to preferred, so
// A gets 20 + 15 = 35 and B 30 + 20 = 50. At 200 there are 60 units over: weights 1 and 3 split
// them into 15 and 45, and forced expansion gives 30 to each. Below the minimum the children keep
// their minimum widths and run past the group's edge.
TEST_F(LayoutTest, HorizontalGroupShrinksGrowsAndAligns) {
  // A: min 20, preferred 50; B: min 30, preferred 70; padding 5 + 5, spacing 10:
  // total min 70, total preferred 140.
  const std::vector<AlongCase> cases = {
      {"halfway between min and preferred", 105, 0, 0, false, TextAnchor::UpperLeft, false, 35, 50,
       5, 50},
      {"at the minimum", 70, 0, 0, false, TextAnchor::UpperLeft, false, 20, 30, 5, 35},
      {"below the minimum", 50, 0, 0, false, TextAnchor::UpperLeft, false, 20, 30, 5, 35},
      {"at the preferred", 140, 0, 0, false, TextAnchor::UpperLeft, false, 50, 70, 5, 65},
      {"surplus by flexible weight", 200, 1, 3, false, TextAnchor::UpperLeft, false, 65, 115, 5,
       80},
      {"forced expand shares equally", 200, 0, 0, true, TextAnchor::UpperLeft, false, 80, 100, 5,
       95},
      {"no weight: centred", 200, 0, 0, false, TextAnchor::UpperCenter, false, 50, 70, 35, 95},
      {"no weight: right", 200, 0, 0, false, TextAnchor::LowerRight, false, 50, 70, 65, 125},
      {"reversed", 140, 0, 0, false, TextAnchor::UpperLeft, true, 50, 70, 85, 5},
  };
  // Without weights the 60 spare units move the row instead of widening it: centred, A starts at 5
  // + 30 = 35; right-aligned, at 5 + 60 = 65. Reversed, B comes first at 5 and A follows at 5 + 70
  // + 10 = 85.
  for (const AlongCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* group = Group<HorizontalLayoutGroup>({c.width, 50});
    group->padding = RectOffset(5, 5, 0, 0);
    group->spacing = 10;
    // Set in both directions because forced expansion is on by default; left alone it would widen
    // the children in the cases without weights.
    group->childForceExpandWidth = c.forceExpand;
    group->childAlignment = c.alignment;
    group->reverseArrangement = c.reverse;
    RectTransform* a = Child(group, "A", {20, 50, c.flexA});
    RectTransform* b = Child(group, "B", {30, 70, c.flexB});
    LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
    // The group's own totals come from its children, padding and spacing, so they stay the same
    // whatever width the case gives the group.
    EXPECT_FLOAT_EQ(group->minWidth(), 70);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 140);
    EXPECT_NEAR(a->rect().width, c.widthA, 1e-4f);
    EXPECT_NEAR(b->rect().width, c.widthB, 1e-4f);
    EXPECT_NEAR(Left(a), c.leftA, 1e-4f);
    EXPECT_NEAR(Left(b), c.leftB, 1e-4f);
    EXPECT_EQ(a->anchorMin(), Vector2(0, 1));  // children hang from the top-left
  }
}

// One arrangement across the main axis. `control` decides whether the group sets the child's
// height, and `preferred` is the height the child asks for.
struct AcrossCase {
  const char* label;
  bool control, forceExpand;
  float preferred;
  TextAnchor alignment;
  float height, top;
};

// With a height of 30, 10 of the 40 available units are spare: top alignment starts at the padding
// of 4, middle at 4 + 5 = 9 and bottom at 4 + 10 = 14. The uncontrolled child is 25 high, so it
// starts at 4 + 15 / 2 = 11.5.
TEST_F(LayoutTest, HorizontalGroupPlacesChildrenAcrossItsAxis) {
  // Group 100 x 50, padding top 4 and bottom 6: 40 available.
  const std::vector<AcrossCase> cases = {
      {"preferred, top", true, false, 30, TextAnchor::UpperLeft, 30, 4},
      {"preferred, middle", true, false, 30, TextAnchor::MiddleLeft, 30, 9},
      {"preferred, bottom", true, false, 30, TextAnchor::LowerLeft, 30, 14},
      {"forced expand fills", true, true, 30, TextAnchor::MiddleLeft, 40, 4},
      {"preferred clamped to the available", true, false, 60, TextAnchor::UpperLeft, 40, 4},
      {"uncontrolled keeps its size", false, false, 30, TextAnchor::MiddleLeft, 25, 11.5f},
  };
  for (const AcrossCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* group = Group<HorizontalLayoutGroup>({100, 50});
    group->padding = RectOffset(0, 0, 4, 6);
    group->childControlHeight = c.control;
    group->childForceExpandHeight = c.forceExpand;
    group->childAlignment = c.alignment;
    RectTransform* a = Child(group, "A", {10, 10, 0}, {0, c.preferred, 0});
    // The height of 25 should survive only where the group does not control heights; in the other
    // cases the layout has to overwrite it.
    a->sizeDelta({10, 25});
    LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
    EXPECT_NEAR(a->rect().height, c.height, 1e-4f);
    EXPECT_NEAR(Top(a), c.top, 1e-4f);
  }
}

// Only A and B count: 20 + 3 + 30 = 53, with one gap between them, and B starts at 20 + 3 = 23. A
// gap or height counted for either of the other two children would shift B or the total.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPart) {
  auto* group = Group<VerticalLayoutGroup>({100, 200});
  // With forced expansion on, the unused part of the 200 units would be shared between the
  // children and B would no longer start at 23.
  group->childForceExpandHeight = false;
  group->spacing = 3;
  RectTransform* a = Child(group, "A", {0, 0, 0}, {0, 20, 0});
  RectTransform* hidden = Child(group, "Hidden", {0, 0, 0}, {0, 50, 0});
  hidden->sceneObject()->SetActive(false);
  RectTransform* ignored = Child(group, "Ignored", {0, 0, 0}, {0, 50, 0});
  ignored->sceneObject()->GetComponent<LayoutElement>()->ignoreLayout(true);
  // An unusual size that no layout input here would produce, so finding it unchanged shows that
  // the group did not write to this child.
  ignored->sizeDelta({7, 7});
  RectTransform* b = Child(group, "B", {0, 0, 0}, {0, 30, 0});
  LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
  EXPECT_FLOAT_EQ(group->preferredHeight(), 53);
  EXPECT_FLOAT_EQ(Top(a), 0);
  EXPECT_FLOAT_EQ(Top(b), 23);
  EXPECT_TRUE(Near(ignored->sizeDelta(), {7, 7}));
  // The group's child list holds just the children that take part, though four are attached.
  EXPECT_EQ(group->rectChildren().size(), 2u);
}

// Each row prefers 40 + 2 + 60 = 102 wide and max(20, 30) = 30 high. The outer group adds its
// padding and one gap to reach 122 x 85, the fitter applies that size, and the rows are then
// placed inside it. Sizes must therefore be gathered from the children up before positions are
// handed down.
TEST_F(LayoutTest, NestedGroupsWithFittersSizeFromTheInsideOut) {
  RectTransform* outerRect = MakeRect("Outer");
  auto* outer = outerRect->sceneObject()->AddComponent<VerticalLayoutGroup>();
  outer->padding = RectOffset(10, 10, 10, 10);
  outer->spacing = 5;
  outer->childForceExpandHeight = false;
  // It sits on the same object as the outer group, so it reads that group's preferred size and
  // writes it to the shared rectangle.
  auto* fitter = outerRect->sceneObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // Filled row by row: indices 0 and 1 belong to Row1, 2 and 3 to Row2.
  std::vector<RectTransform*> cells;
  for (const char* rowName : {"Row1", "Row2"}) {
    RectTransform* rowRect = MakeRect(rowName, outerRect->transform());
    auto* row = rowRect->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 2;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    cells.push_back(Child(row, "Small", {0, 40, 0}, {0, 20, 0}));
    cells.push_back(Child(row, "Large", {0, 60, 0}, {0, 30, 0}));
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(outerRect);
  EXPECT_TRUE(Near(outerRect->rect().size(), {20 + 102, 20 + 30 + 5 + 30}));
  // Row2 lies below the top padding, the first row and the gap: 10 + 30 + 5 = 45. Its second cell
  // starts after the first cell and the row's own spacing: 40 + 2 = 42.
  auto* row2 = dynamic_cast<RectTransform*>(outerRect->Find("Row2"));
  EXPECT_FLOAT_EQ(Top(row2), 45);
  EXPECT_FLOAT_EQ(Left(row2), 10);
  EXPECT_FLOAT_EQ(row2->rect().width, 102);
  EXPECT_FLOAT_EQ(Left(cells[3]), 42);
  EXPECT_FLOAT_EQ(cells[3]->rect().height, 30);
  EXPECT_FLOAT_EQ(Top(cells[2]), 0);
}

// One grid setting with the total height it should prefer and the place of one cell. `count` goes
// into constraintCount and is 0 in the flexible cases.
struct GridCase {
  const char* label;
  GridLayoutGroup::Constraint constraint;
  int32_t count;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  float preferredHeight;
  Vector2 fifthCell;  // left, top of child 4
};

// Three columns need 3 x 50 + 2 x 10 = 170, which fits exactly. Seven cells then make three rows,
// 3 x 40 + 2 x 5 = 130 high, and child 4 is in the middle column of the second row at (60, 45).
// With two columns there are four rows, 160 + 15 = 175, and child 4 opens the third at 90.
TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
  // Cells 50 x 40, spacing 10 x 5, in a 170 x 200 group: three columns fit.
  const std::vector<GridCase> cases = {
      {"flexible",
       GridLayoutGroup::Constraint::Flexible,
       0,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       130,
       {60, 45}},
      {"two columns",
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       175,
       {0, 90}},
      {"from the upper right",
       GridLayoutGroup::Constraint::Flexible,
       0,
       GridLayoutGroup::Corner::UpperRight,
       GridLayoutGroup::Axis::Horizontal,
       130,
       {60, 45}},
      {"column first, two rows",
       GridLayoutGroup::Constraint::FixedRowCount,
       2,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Vertical,
       85,
       {120, 0}},
  };
  // Filled column first with two rows, child 4 opens the third column at 2 x (50 + 10) = 120, and
  // the height is 2 x 40 + 5 = 85.
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* grid = Group<GridLayoutGroup>({170, 200});
    grid->cellSize = {50, 40};
    grid->spacing = {10, 5};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    std::vector<RectTransform*> kids;
    // Seven children leave the last row or column partly filled in these cases, so the row count
    // has to be rounded up.
    for (int i = 0; i < 7; ++i)
      kids.push_back(MakeRect("Cell", grid->transform()));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
    EXPECT_FLOAT_EQ(grid->preferredHeight(), c.preferredHeight);
    EXPECT_TRUE(Near(kids[4]->rect().size(), {50, 40}));
    EXPECT_NEAR(Left(kids[4]), c.fifthCell.x, 1e-4f);
    EXPECT_NEAR(Top(kids[4]), c.fifthCell.y, 1e-4f);
  }
}

// Five characters of half the font size give 5 x 10 = 50, and a line is 1.2 x 20 = 24 high. The
// text reports no minimum height, so fitting to the minimum flattens the rectangle to 0.
TEST_F(LayoutTest, ContentSizeFitterSizesToTheTextsPreferredSize) {
  RectTransform* rt = MakeRect("Label");
  auto* text = rt->sceneObject()->AddComponent<Text>();
  text->fontSize(20);
  text->text("Hello");
  auto* fitter = rt->sceneObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  EXPECT_TRUE(Near(rt->rect().size(), {50, 0}));
  // The fit mode is a plain field, so the new mode is applied by the rebuild that follows.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  EXPECT_TRUE(Near(rt->rect().size(), {50, 24}));
}

// `size` is the child size expected after the mode is applied.
struct AspectCase {
  const char* label;
  AspectRatioFitter::AspectMode mode;
  Vector2 size;
};

// The ratio is width over height. Width 80 gives height 40, and height 60 gives width 120. The
// parent is wider than the ratio, so fitting inside is bound by its height, 200 x 100, while
// covering it is bound by its width, 300 x 150.
TEST_F(LayoutTest, AspectRatioFitterKeepsTheRatio) {
  // Ratio 2 in a 300 x 100 parent, the child starting at 80 x 60.
  const std::vector<AspectCase> cases = {
      {"width controls height", AspectRatioFitter::AspectMode::WidthControlsHeight, {80, 40}},
      {"height controls width", AspectRatioFitter::AspectMode::HeightControlsWidth, {120, 60}},
      {"fit in parent", AspectRatioFitter::AspectMode::FitInParent, {200, 100}},
      {"envelope parent", AspectRatioFitter::AspectMode::EnvelopeParent, {300, 150}},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform* parent =
        MakeRect("Parent", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100});
    RectTransform* child = MakeRect("Child", parent->transform(), {.5f, .5f}, {.5f, .5f},
                                    {.5f, .5f}, {0, 0}, {80, 60});
    auto* fitter = child->sceneObject()->AddComponent<AspectRatioFitter>();
    fitter->aspectRatio(2.0f);
    // No rebuild follows: setting the mode has to resize the child at once.
    fitter->aspectMode(c.mode);
    EXPECT_TRUE(Near(child->rect().size(), c.size));
  }
  // Fitting follows the parent's size.
  RectTransform* parent =
      MakeRect("P", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100});
  RectTransform* child = MakeRect("C", parent->transform());
  auto* fitter = child->sceneObject()->AddComponent<AspectRatioFitter>();
  // The ratio is left at its default of 1, so the largest fit in a 50 x 400 parent is 50 x 50.
  fitter->aspectMode(AspectRatioFitter::AspectMode::FitInParent);
  parent->sizeDelta({50, 400});
  EXPECT_TRUE(Near(child->rect().size(), {50, 50}));
}

// The preferred size is the sprite's pixel size divided by the image's pixels per unit: 64 / 2 =
// 32 and 32 / 2 = 16.
TEST_F(LayoutTest, ImagesPreferTheirSpritesSizeInCanvasUnits) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Icon", canvas->transform());
  auto* image = rt->sceneObject()->AddComponent<Image>();
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 0);  // no sprite
  Texture2D* texture = Texture2D::Create(64, 32);
  image->sprite(Sprite::Create(texture, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 200.0f));
  EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2.0f);  // 200 over the canvas's 100
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 32);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rt), 16);
  image->type = Image::Type::Sliced;  // borders only, and sprites here have none
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 0);
  // Keeping the aspect brings the sprite's full size back as the preferred size, even though the
  // type is still sliced.
  image->preserveAspect = true;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 32);
  // Writes the size to the rectangle directly, without a layout pass.
  image->SetNativeSize();
  EXPECT_TRUE(Near(rt->sizeDelta(), {32, 16}));
}

// A text and a layout element on one object compete for the same value. Priority is compared
// first, size decides only between equals, and unset values do not compete.
TEST_F(LayoutTest, TheHighestPriorityElementThatSetsAValueWins) {
  RectTransform* rt = MakeRect("Label");
  auto* text = rt->sceneObject()->AddComponent<Text>();
  text->fontSize(10);
  text->text("abcdefghij");  // preferred width 50
  auto* element = rt->sceneObject()->AddComponent<LayoutElement>();
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 50);  // -1 leaves it to the text
  element->preferredWidth(80);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 80);
  element->preferredWidth(30);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 30);  // higher priority, even if smaller
  element->layoutPriority(0);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 50);  // equal priority: the largest
  // The preferred width found is still 50, from the text; the result is max(90, 50).
  element->minWidth(90);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 90);  // at least the minimum
  // A disabled element drops out of the search, so its minimum of 90 disappears and the text's 0
  // is left.
  element->enabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), 0);
}

// Marking a leaf climbs through the groups around it and queues the outermost one. The nested
// groups thus share one queue entry, and the layout waits for the frame.
TEST_F(LayoutTest, MarkedLayoutsRunInTheCanvasUpdateFromTheTopGroup) {
  auto* outer = Group<VerticalLayoutGroup>({100, 100});
  outer->childForceExpandHeight = false;
  RectTransform* innerRect = MakeRect("Inner", outer->transform());
  auto* inner = innerRect->sceneObject()->AddComponent<HorizontalLayoutGroup>();
  inner->childForceExpandHeight = false;  // else the row reports a flexible height of 1
  RectTransform* leaf = Child(inner, "Leaf", {0, 30, 0}, {0, 10, 0});
  LayoutRebuilder::MarkLayoutForRebuild(leaf);
  EXPECT_EQ(LayoutRebuilder::markedCount(), 1u);
  EXPECT_FLOAT_EQ(leaf->rect().width, 100);  // nothing laid out yet
  // The frame runs the queued rebuild and empties the queue.
  Player::Frame();
  EXPECT_EQ(LayoutRebuilder::markedCount(), 0u);
  EXPECT_FLOAT_EQ(innerRect->rect().width, 100);
  // The row started 100 high, so a height of 10 shows that the outer group was laid out too and
  // not just the row around the marked leaf.
  EXPECT_FLOAT_EQ(innerRect->rect().height, 10);
  EXPECT_FLOAT_EQ(leaf->rect().width, 100);  // forced expand inside the row
  EXPECT_FLOAT_EQ(leaf->rect().height, 10);

  // A rectangle with no layout component around it is not queued.
  LayoutRebuilder::MarkLayoutForRebuild(MakeRect("Loose"));
  EXPECT_EQ(LayoutRebuilder::markedCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
