/*
 * Checks the arithmetic that ties a rectangle's anchors, pivot, anchored position and size delta
 * to its resolved rectangle, local position and corner offsets. The tests write one side of that
 * relation and read the other, including writes through the plain transform, changes of parent and
 * copies. Further tests cover what happens when a parent changes: children are resolved again from
 * their stored values, and dimension callbacks reach the right objects. Expected values are worked
 * out from small parents, usually 200 x 100, whose pivot decides where their local origin lies.
 */
#include <cmath>
#include <vector>

#include "engine/scene/Instantiate.h"
#include "engine/ui/UIBehaviour.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

using Edge = RectTransform::Edge;
using Axis = RectTransform::Axis;

// Supplies the common parent, so that a test needs to state just the pivot when that matters.
class RectTransformTest : public UITest {
 protected:
  // A 200 x 100 root rectangle with the given pivot.
  RectTransform* Parent(Vector2 pivot = {0.5f, 0.5f}) {
    // A root with both anchors on one point has a size equal to its size delta, and its pivot lies
    // at the world origin.
    return MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, {200, 100});
  }
};

// The inputs come first, then the expected results. `rect` is measured from the child's own pivot,
// `localPosition` runs from the parent's pivot to the child's, and the offsets run from the
// anchors to the rectangle's corners.
struct PlacementCase {
  const char* label;
  Vector2 parentPivot, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;
  Vector2 localPosition, offsetMin, offsetMax;
};

// The size is the anchor span times the parent's size plus the size delta: stretched across with
// delta -40 gives 200 - 40 = 160. The offsets place the delta around the pivot, so with pivot (0,
// 1), position (10, -10) and delta (-40, 30) the minimum is (10, -10 - 30) and the maximum (10 -
// 40, -10).
TEST_F(RectTransformTest, PlacementFollowsAnchorsPivotAndOffsets) {
  // The local position also depends on the parent's pivot. With parent pivot 1 the parent covers
  // -200..0 by -100..0, so the centre of the inner quarter case is at (-100, -50). With a centred
  // parent the bottom-left anchor is at (-100, -50), and position (5, 5) gives (-95, -45).
  const std::vector<PlacementCase> cases = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, 20},
       {50, 40},
       {-25, -20, 50, 40},
       {10, 20},
       {-15, 0},
       {35, 40}},
      {"stretched",
       {.5f, .5f},
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -10},
       {-90, -45, 180, 90},
       {0, 0},
       {10, 5},
       {-10, -5}},
      {"bottom-left pivot 0",
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {30, 20},
       {0, 0, 30, 20},
       {-95, -45},
       {5, 5},
       {35, 25}},
      {"top-right pivot 1",
       {.5f, .5f},
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {30, 20},
       {-30, -20, 30, 20},
       {95, 45},
       {-35, -25},
       {-5, -5}},
      {"stretched across, pivot top-left, parent pivot 0",
       {0, 0},
       {0, .5f},
       {1, .5f},
       {0, 1},
       {10, -10},
       {-40, 30},
       {0, -30, 160, 30},
       {10, 40},
       {10, -40},
       {-30, -10}},
      {"inner quarter, parent pivot 1",
       {1, 1},
       {.25f, .25f},
       {.75f, .75f},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {-50, -25, 100, 50},
       {-100, -50},
       {0, 0},
       {0, 0}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform* child = MakeRect("Child", Parent(c.parentPivot)->transform(), c.anchorMin,
                                    c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    EXPECT_TRUE(Near(child->rect(), c.rect));
    EXPECT_TRUE(Near(Vector2(child->localPosition()), c.localPosition));
    EXPECT_TRUE(Near(child->offsetMin(), c.offsetMin));
    EXPECT_TRUE(Near(child->offsetMax(), c.offsetMax));
    EXPECT_TRUE(Near(child->anchoredPosition(), c.anchoredPosition));
  }
}

TEST_F(RectTransformTest, SettingOneOffsetKeepsTheOtherCorner) {
  RectTransform* child =
      MakeRect("Child", Parent()->transform(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {4, -6}, {-20, -10});
  const Vector2 max = child->offsetMax();
  child->offsetMin({12, 7});
  EXPECT_TRUE(Near(child->offsetMin(), {12, 7}));
  EXPECT_TRUE(Near(child->offsetMax(), max));
  // Read again after the first change, since this is now the corner that must stay put.
  const Vector2 min = child->offsetMin();
  child->offsetMax({-3, -9});
  EXPECT_TRUE(Near(child->offsetMax(), {-3, -9}));
  EXPECT_TRUE(Near(child->offsetMin(), min));
  // The rectangle spans exactly the offsets inside the parent's 200 x 100.
  EXPECT_TRUE(Near(child->rect().size(), {200 - 12 - 3, 100 - 7 - 9}));
}

// The anchor and anchored position are what the call should store; `low` and `high` are where the
// rectangle should end up, which must not depend on the pivot.
struct InsetCase {
  Edge edge;
  float pivot;
  float anchor;
  float anchoredPosition;
  float low, high;  // the child's extent on the axis, in the parent's space
};

// The anchors collapse onto the named edge, and the position runs from that edge to the pivot.
// From the left with pivot 0.5 it is 10 + 15 = 25. From the right with pivot 0 the pivot is on the
// far side of the rectangle: -(10 + 30) = -40.
TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
  // Parent 200 x 100 centred: x runs -100..100 and y -50..50. Inset 10, size 30.
  const std::vector<InsetCase> cases = {
      {Edge::Left, 0.0f, 0, 10, -90, -60},   {Edge::Left, 0.5f, 0, 25, -90, -60},
      {Edge::Left, 1.0f, 0, 40, -90, -60},   {Edge::Right, 0.0f, 1, -40, 60, 90},
      {Edge::Right, 0.5f, 1, -25, 60, 90},   {Edge::Right, 1.0f, 1, -10, 60, 90},
      {Edge::Bottom, 0.0f, 0, 10, -40, -10}, {Edge::Bottom, 0.5f, 0, 25, -40, -10},
      {Edge::Bottom, 1.0f, 0, 40, -40, -10}, {Edge::Top, 0.0f, 1, -40, 10, 40},
      {Edge::Top, 0.5f, 1, -25, 10, 40},     {Edge::Top, 1.0f, 1, -10, 10, 40},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "edge " << static_cast<int>(c.edge) << " pivot " << c.pivot);
    RectTransform* child = MakeRect("Child", Parent()->transform());
    // The pivot has to be in place before the call, because the anchored position written by the
    // call depends on it.
    child->pivot({c.pivot, c.pivot});
    child->SetInsetAndSizeFromParentEdge(c.edge, 10, 30);
    // Index 1 picks the vertical component for the top and bottom edges, 0 the horizontal one.
    const int axis = (c.edge == Edge::Top || c.edge == Edge::Bottom) ? 1 : 0;
    EXPECT_FLOAT_EQ(child->anchorMin()[axis], c.anchor);
    EXPECT_FLOAT_EQ(child->anchorMax()[axis], c.anchor);
    EXPECT_FLOAT_EQ(child->sizeDelta()[axis], 30);
    EXPECT_FLOAT_EQ(child->anchoredPosition()[axis], c.anchoredPosition);
    const Rect r = child->rect();
    // The child's rectangle is relative to its own pivot, so adding the local position moves its
    // edges into the parent's space.
    const float low = child->localPosition()[axis] + (axis == 0 ? r.xMin() : r.yMin());
    const float high = child->localPosition()[axis] + (axis == 0 ? r.xMax() : r.yMax());
    EXPECT_NEAR(low, c.low, 1e-4f);
    EXPECT_NEAR(high, c.high, 1e-4f);
  }
}

// The size delta is the wanted size less what the anchors already span: 150 - 200 = -50 across and
// 120 - 100 = 20 upwards.
TEST_F(RectTransformTest, SizeWithCurrentAnchorsSubtractsTheAnchorSpan) {
  RectTransform* stretched =
      MakeRect("S", Parent()->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  stretched->SetSizeWithCurrentAnchors(Axis::Horizontal, 150);
  stretched->SetSizeWithCurrentAnchors(Axis::Vertical, 120);
  EXPECT_TRUE(Near(stretched->sizeDelta(), {-50, 20}));
  EXPECT_TRUE(Near(stretched->rect().size(), {150, 120}));

  // Point anchors span nothing, so the size delta is the wanted size itself.
  RectTransform* point = MakeRect("P", Parent()->transform());
  point->SetSizeWithCurrentAnchors(Axis::Horizontal, 42);
  EXPECT_FLOAT_EQ(point->sizeDelta().x, 42);
}

// The order is bottom-left, top-left, top-right, bottom-right. With the pivot at (0, 0) the local
// corners start at the origin.
TEST_F(RectTransformTest, CornersRunFromBottomLeftClockwise) {
  MakeCanvas();  // 1920 x 1080 overlay: world space is screen pixels
  RectTransform* canvas = MakeRect("Canvas");
  canvas->sceneObject()->AddComponent<Canvas>();
  RectTransform* child =
      MakeRect("Child", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 0}, {100, 50});
  const auto local = child->GetLocalCorners();
  EXPECT_TRUE(Near(local[0], {0, 0, 0}));
  EXPECT_TRUE(Near(local[1], {0, 50, 0}));
  EXPECT_TRUE(Near(local[2], {100, 50, 0}));
  EXPECT_TRUE(Near(local[3], {100, 0, 0}));
  // The canvas centre is at (960, 540) and the child sits 10 to the right of it, so its corners
  // start at (970, 540).
  const auto world = child->GetWorldCorners();
  EXPECT_TRUE(Near(world[0], {970, 540, 0}));
  EXPECT_TRUE(Near(world[1], {970, 590, 0}));
  EXPECT_TRUE(Near(world[2], {1070, 590, 0}));
  EXPECT_TRUE(Near(world[3], {1070, 540, 0}));
}

// At 300 x 200 around its centre the parent has its top-right corner at (150, 100), so the corner
// child moves to (145, 95) while its stored position stays (-5, -5). The filling child keeps its
// delta of -10 and grows to 290 x 190.
TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndMovesChildren) {
  RectTransform* parent = Parent();
  RectTransform* corner =
      MakeRect("Corner", parent->transform(), {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20});
  RectTransform* fill =
      MakeRect("Fill", parent->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-10, -10});
  parent->sizeDelta({300, 200});
  EXPECT_TRUE(Near(corner->anchoredPosition(), {-5, -5}));
  EXPECT_TRUE(Near(Vector2(corner->localPosition()), {145, 95}));
  EXPECT_TRUE(Near(fill->rect().size(), {290, 190}));
  parent->pivot({0, 0});  // the parent's rectangle now starts at its origin
  EXPECT_TRUE(Near(Vector2(corner->localPosition()), {295, 195}));
}

// Counts the dimensions-changed callbacks of its object.
class DimensionsProbe : public UIBehaviour {
 public:
  void OnRectTransformDimensionsChange() override { ++calls; }
  int calls = 0;
};

// A resized rectangle is told, and so are its direct children; the news travels further down only
// through a child that was itself resized.
TEST_F(RectTransformTest, SizeChangesNotifyTheRectangleAndItsChildren) {
  RectTransform* parent = Parent();
  RectTransform* stretched =
      MakeRect("Stretched", parent->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  RectTransform* fixed = MakeRect("Fixed", parent->transform());
  RectTransform* underStretched =
      MakeRect("A", stretched->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  RectTransform* underFixed =
      MakeRect("B", fixed->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  std::vector<DimensionsProbe*> probes;
  // The probes are attached after the tree is complete, so the counts start from a finished
  // layout. Indices follow this list: parent, stretched, fixed, then the rectangle under each of
  // those two.
  for (RectTransform* r : {parent, stretched, fixed, underStretched, underFixed}) {
    probes.push_back(r->sceneObject()->AddComponent<DimensionsProbe>());
  }
  parent->sizeDelta({250, 100});
  EXPECT_EQ(probes[0]->calls, 1);  // its own size
  EXPECT_EQ(probes[1]->calls, 1);  // children are told
  EXPECT_EQ(probes[2]->calls, 1);
  EXPECT_EQ(probes[3]->calls, 1);  // a child whose size changed tells its children
  EXPECT_EQ(probes[4]->calls, 0);  // a child of unchanged size does not

  parent->anchoredPosition({30, 30});  // a move is no size change
  parent->sizeDelta({250, 100});       // nor is the same size
  EXPECT_EQ(probes[0]->calls, 1);
}

// The anchor is the parent's bottom-right corner at (200, 0). Writing local x 150 must therefore
// be stored as 150 - 200 = -50, and world x 10 as -190.
TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
  RectTransform* parent = Parent({0, 0});
  RectTransform* child =
      MakeRect("Child", parent->transform(), {1, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {10, 10});
  EXPECT_TRUE(Near(Vector2(child->localPosition()), {200, 0}));
  child->localPosition({150, 20, 3});
  EXPECT_TRUE(Near(child->anchoredPosition(), {-50, 20}));
  // Depth has no anchor, so it is carried over as written.
  EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);
  child->position({10, 10, 0});  // parent sits at the origin unrotated
  EXPECT_TRUE(Near(child->anchoredPosition(), {-190, 10}));
}

// The anchor at the centre is (100, 50) in `a` and (-100, -50) in `b`. The different pivots make
// the two ways of reparenting give different numbers.
TEST_F(RectTransformTest, ReparentingKeepsTheLocalOrTheWorldPlacement) {
  RectTransform* a = Parent({0, 0});
  RectTransform* b = Parent({1, 1});
  b->anchoredPosition({500, 0});
  RectTransform* child =
      MakeRect("Child", a->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {7, 8}, {10, 10});
  // Without keeping the world placement the anchored position stays as it was, and the local
  // position follows from the new parent: -100 + 7 = -93 and -50 + 8 = -42.
  child->SetParent(b, false);
  EXPECT_TRUE(Near(child->anchoredPosition(), {7, 8}));
  EXPECT_TRUE(Near(Vector2(child->localPosition()), {-93, -42}));

  const Vector3 world = child->position();  // (407, -42)
  // Keeping the world placement does the reverse: the position stays, and the anchored position is
  // worked out again from the new anchor at (100, 50).
  child->SetParent(a, true);
  EXPECT_TRUE(Near(child->position(), world));
  EXPECT_TRUE(Near(child->anchoredPosition(), {407 - 100, -42 - 50}));
}

TEST_F(RectTransformTest, ReparentingBetweenParentsOfOneFrameKeepsTheWorldPlacement) {
  // Both parents sit at the origin but have other rectangles: the child's local position
  // does not change in number, yet its anchored position must.
  RectTransform* small =
      MakeRect("Small", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
  RectTransform* wide =
      MakeRect("Wide", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 100});
  RectTransform* child =
      MakeRect("Child", small->transform(), {0, 0}, {0, 0}, {.5f, .5f}, {10, 10}, {10, 10});
  const Vector3 world = child->position();  // (-40, -40)
  // The bottom-left corner moves from (-50, -50) to (-200, -50), so the same local position of
  // (-40, -40) is now (160, 10) from the anchor.
  child->SetParent(wide, true);
  EXPECT_TRUE(Near(child->position(), world));
  EXPECT_TRUE(Near(child->anchoredPosition(), {-40 + 200, -40 + 50}));

  // The anchored position of (160, 10) is kept, so the local position has to change to (110, -40)
  // under the narrower parent.
  child->SetParent(small, false);
  // Read through the Transform interface at once: the local placement follows the anchors.
  EXPECT_TRUE(Near(Vector2(child->Transform::localPosition()), {-50 + 160, -50 + 10}));
}

// A copy keeps its anchored values and resolves them against the new parent. The top-left corner
// of the 400 x 300 parent is at (-200, 150), so the copy sits at (-188, 142).
TEST_F(RectTransformTest, CopiesKeepAnchoredPositionsUnderAnotherParent) {
  RectTransform* original =
      MakeRect("Row", Parent()->transform(), {0, 1}, {0, 1}, {0, 1}, {12, -8}, {80, 20});
  // A nested rectangle checks that anchored values below the copied root survive as well.
  MakeRect("Label", original->transform(), {1, 0}, {1, 0}, {.5f, .5f}, {-4, 6}, {10, 10});
  RectTransform* other =
      MakeRect("Other", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
  SceneObject* copy = Instantiate(original->sceneObject(), other->transform());
  auto* rt = dynamic_cast<RectTransform*>(copy->transform());
  // Ends the test here if the copy's transform is not a rectangle, as the next lines dereference
  // it.
  ASSERT_NE(rt, nullptr);
  EXPECT_TRUE(Near(rt->anchoredPosition(), {12, -8}));
  EXPECT_TRUE(Near(rt->sizeDelta(), {80, 20}));
  EXPECT_TRUE(Near(Vector2(rt->localPosition()), {-200 + 12, 150 - 8}));
  auto* label = dynamic_cast<RectTransform*>(rt->Find("Label"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(Near(label->anchoredPosition(), {-4, 6}));
}

// The object exists under its parent with a plain transform before the rectangle is added. The
// default anchors lie at the parent's centre, which for pivot (0, 0) is (100, 50).
TEST_F(RectTransformTest, ANewRectangleSitsAtItsAnchors) {
  RectTransform* parent = Parent({0, 0});
  SceneObject* o = SceneObject::Create("New", parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  EXPECT_TRUE(Near(rt->anchoredPosition(), {0, 0}));
  EXPECT_TRUE(Near(Vector2(rt->localPosition()), {100, 50}));  // the parent's centre
  EXPECT_TRUE(Near(rt->sizeDelta(), {100, 100}));
}

// Sizes are resolved once and reused: a read after a change anywhere up the chain, or after
// a move to another parent, must see the new size.
TEST_F(RectTransformTest, ResolvedSizesFollowChangesUpTheChainAndReparenting) {
  RectTransform* root = Parent();
  RectTransform* middle =
      MakeRect("Middle", root->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20});
  RectTransform* leaf =
      MakeRect("Leaf", middle->transform(), {0, 0}, {0.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  // This first read resolves the sizes down the chain: the middle is 180 x 80, and the leaf takes
  // half its width, 90 x 80. The later reads must not return these values.
  EXPECT_TRUE(Near(leaf->rect().size(), {90, 80}));
  // The change is made two levels above the leaf: the middle becomes 380 x 280 and the leaf 190 x
  // 280.
  root->sizeDelta({400, 300});
  EXPECT_TRUE(Near(leaf->rect().size(), {190, 280}));
  RectTransform* other =
      MakeRect("Other", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {60, 40});
  // Nothing is resized here, but the new 60 x 40 parent makes the middle 40 x 20 and so the leaf
  // 20 x 20.
  middle->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(Near(leaf->rect().size(), {20, 20}));
}

// A layout pass writes most placements unchanged: such a write tells nobody and keeps the
// resolved sizes, and a real change afterwards still reaches the whole chain.
TEST_F(RectTransformTest, RewritingTheSamePlacementChangesNothingAndLaterChangesAreSeen) {
  RectTransform* root = Parent();
  RectTransform* middle =
      MakeRect("Middle", root->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20});
  RectTransform* leaf =
      MakeRect("Leaf", middle->transform(), {0, 0}, {0.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  auto* middleProbe = middle->sceneObject()->AddComponent<DimensionsProbe>();
  auto* leafProbe = leaf->sceneObject()->AddComponent<DimensionsProbe>();
  EXPECT_TRUE(Near(leaf->rect().size(), {90, 80}));
  // Written once as a whole and once through an offset, which is converted back to a position and
  // size delta; both must come out as the values already stored.
  middle->placement(middle->placement());
  middle->offsetMin(middle->offsetMin());
  EXPECT_EQ(middleProbe->calls, 0);
  EXPECT_EQ(leafProbe->calls, 0);
  EXPECT_TRUE(Near(leaf->rect().size(), {90, 80}));
  root->sizeDelta({400, 300});
  EXPECT_TRUE(Near(leaf->rect().size(), {190, 280}));
  // One change at the root reaches the leaf as exactly one callback, through the stretched middle.
  EXPECT_EQ(leafProbe->calls, 1);
  // A zero of the other sign is a change of value, written as one.
  middle->anchoredPosition({0, 0});
  // The two zeros compare equal with ==, so the check for an unchanged placement must tell them
  // apart in some other way, and the test has to read the sign bit.
  RectTransform::Placement signedZero = middle->placement();
  signedZero.anchoredPosition = Vector2(-0.0f, 0.0f);
  middle->placement(signedZero);
  EXPECT_TRUE(std::signbit(middle->anchoredPosition().x));
}

}  // namespace
}  // namespace engine::testing
