// The card tree's layout: the formatter's box and content size, the lines between cards,
// and where the cards sit in the learner's column and the author's tree.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "guides/procedure/ProcedureGuideTreeFormatter.h"
#include "guides/procedure/ProcedureGuideTreeLine.h"
#include "tests/guides/procedure/GuideViewFixture.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideCardElementView;
using UI::ResourceUI::ProcedureGuideTreeFormatter;
using UI::ResourceUI::ProcedureGuideTreeLine;
using Mode = ProcedureGuideTreeFormatter::TreeViewMode;

// Each row lists the mode, the gaps, the line alpha and two flags. The learner's mode leaves no
// sideways gap and hides its lines with alpha 0, while the editor's mode shows the lines and lets
// them take clicks. Only the learner's content stretches; the editor's is sized from its box, as
// the next test shows.
TEST(GuideTreeLayoutFormatter, TheModeSetsSpacingLinesAndContentWidth) {
  struct Case {
    Mode mode;
    float spacingX, spacingY, alpha;
    bool interactable, stretch;
  };
  for (const Case& c : std::vector<Case>{{Mode::correctPathOnly, 0, 5, 0, false, true},
                                         {Mode::editorView, 50, 120, 1, true, false}}) {
    ProcedureGuideTreeFormatter formatter;
    formatter.treeViewMode(c.mode);
    EXPECT_EQ(formatter.spacing(), (ProcedureGuideTreeFormatter::Point{c.spacingX, c.spacingY}));
    EXPECT_EQ(formatter.lineContainerAlpha(), c.alpha);
    EXPECT_EQ(formatter.lineContainerInteractable(), c.interactable);
    formatter.UpdateMaxX(10);
    EXPECT_EQ(formatter.content().stretch, c.stretch);
  }
}

// The four updates make a box 500 wide (-200 to 300) and 900 tall (-900 to 0). Later values can
// only widen it, since -100 lies right of the minimum and -50 lies below the maximum.
TEST(GuideTreeLayoutFormatter, TheBoxSizesTheEditorContent) {
  ProcedureGuideTreeFormatter formatter;
  formatter.treeViewMode(Mode::editorView);
  formatter.parentHeight = 600;
  formatter.UpdateMinX(-200);
  formatter.UpdateMaxX(300);
  formatter.UpdateMinY(-900);
  formatter.UpdateMaxY(0);
  // A value inside the box changes nothing.
  formatter.UpdateMinX(-100);
  formatter.UpdateMaxY(-50);
  // The width is the 500 of the box plus 50, the editor's horizontal spacing. The height is the
  // 900 of the box plus 300, which equals half of the parent height set above.
  EXPECT_EQ(formatter.content().width, 550);
  EXPECT_EQ(formatter.content().height, 1200);

  EXPECT_FALSE(ProcedureGuideTreeFormatter().SetDirty()) << "no top card: nothing reset";
  // Without a primary card SetDirty returns false and leaves the box alone. With one it returns
  // true, and the minimum goes from (-200, -900) back to the zero point, so the next layout
  // measures afresh.
  formatter.hasPrimaryCard = true;
  EXPECT_TRUE(formatter.SetDirty());
  EXPECT_EQ(formatter.minPosition(), ProcedureGuideTreeFormatter::Point{});
}

// The line's box starts at the smaller x of the two cards and is as wide as the distance between
// them: 100 and -150 give x -150 and width 250. Swapping the cards keeps the box and only moves
// the bottom stub, which sits at the right when the child is to the left of its parent.
TEST(GuideTreeLayoutLine, AParentLineRunsBetweenTheCards) {
  struct Case {
    float parentX, childX, boxX, width;
    bool bottomStubAtRight;
  };
  for (const Case& c :
       std::vector<Case>{{100, -150, -150, 250, true}, {-150, 100, -150, 250, false}}) {
    ProcedureGuideCardElementView parent(nullptr, nullptr), child(nullptr, nullptr);
    parent.x = c.parentX;
    parent.y = -40;
    parent.minHeight = 90;
    child.x = c.childX;
    ProcedureGuideTreeLine line;
    line.Initialize(&parent, &child, "Glows");
    line.SetLayoutHorizontal(20);
    EXPECT_EQ(line.x, c.boxX);
    EXPECT_EQ(line.width, c.width);
    EXPECT_EQ(line.bottomStubAtRight, c.bottomStubAtRight);
    // Y grows upwards, so the bottom edge is the parent's y less its height: -40 - 90 = -130. The
    // height is the value passed in.
    line.SetLayoutVertical(120);
    EXPECT_EQ(line.y, -130) << "hangs from the parent's bottom edge";
    EXPECT_EQ(line.height, 120);
  }
}

// The label gets 6 more than its preferred width, held between 50 and 150: 100 becomes 106, 10 is
// raised to 50 and 400 is cut to 150.
TEST(GuideTreeLayoutLine, TheLabelBoxIsClamped) {
  for (auto [preferred, width] :
       std::vector<std::pair<float, float>>{{10, 50}, {100, 106}, {400, 150}}) {
    ProcedureGuideTreeLine line;
    line.SetLayoutHorizontal(preferred);
    EXPECT_EQ(line.labelWidth, width) << preferred;
  }
}

// PressAddChildToParent tells whether the click reached an action. It fails both when no action is
// set and when the button is faded out, and the counter shows that a refused click does not run
// the action.
TEST(GuideTreeLayoutLine, ButtonsShowExactlyWithAnAction) {
  ProcedureGuideCardElementView parent(nullptr, nullptr);
  ProcedureGuideTreeLine line;
  line.Initialize(&parent);
  EXPECT_TRUE(line.grey);
  EXPECT_FALSE(line.horizontalLineShown);
  EXPECT_FALSE(line.PressAddChildToParent());
  int pressed = 0;
  line.SetAddChildToParentButton([&pressed] { ++pressed; });
  EXPECT_TRUE(line.addChildToParentShown && line.bottomLineShown);
  line.ViewAddChildToParentButton(false);
  EXPECT_FALSE(line.PressAddChildToParent()) << "a faded button takes no clicks";
  line.ViewAddChildToParentButton(true);
  EXPECT_TRUE(line.PressAddChildToParent());
  // Taking the action away also takes away the bottom line that came with it.
  line.SetAddChildToParentButton(nullptr);
  EXPECT_FALSE(line.addChildToParentShown || line.bottomLineShown);
  EXPECT_EQ(pressed, 1);
}

// The formatter is declared first and the lines live in an inner scope, so they are destroyed
// while it still exists. The empty list at the end shows that a line takes itself out on
// destruction; a line started with no formatter is listed nowhere.
TEST(GuideTreeLayoutLine, RegistersWithItsFormatterOnceAndLeavesWithIt) {
  ProcedureGuideTreeFormatter formatter;
  {
    ProcedureGuideTreeLine line;
    line.Start(&formatter);
    line.Start(&formatter);
    EXPECT_EQ(formatter.treeLines().size(), 1u);
    ProcedureGuideTreeLine loose;
    loose.Start(nullptr);
    EXPECT_EQ(formatter.treeLines().size(), 1u);
  }
  EXPECT_TRUE(formatter.treeLines().empty());
}

// The tests below need a running scene and guide, so they use the fixture, unlike the plain
// formatter and line tests above.
class GuideTreeLayoutTest : public GuideViewFixture {};

TEST_F(GuideTreeLayoutTest, TheLearnerColumnStacksTheWalkedCards) {
  Card top = Add(window, "Power", "");
  Card second = Add(top, "Thermostat", "Power on");
  Card third = Add(second, "Done", "Calls");
  Start(third);
  view().Open();
  ASSERT_TRUE(view().Choose(model(), "Power on"));
  // The frame, the draw and the layout pass come before any position is read, so the numbers below
  // belong to the walk after the answer.
  engine::Player::Run(1);
  view().DrawGuide(model());
  view().LayoutPass();
  View* a = ViewOf(top);
  View* b = ViewOf(second);
  ASSERT_TRUE(a && b);
  // The first card sits 5 below the top, and each next one hangs 5 below the bottom edge of the
  // card before it. That 5 is the vertical spacing of the learner's mode; x stays 0 because the
  // column has no sideways spread.
  EXPECT_EQ(a->y, -5);
  EXPECT_EQ(b->y, a->y - a->minHeight - 5);
  for (View* card : {a, b}) {
    EXPECT_EQ(card->minWidth, 280);
    EXPECT_EQ(card->x, 0);
  }
  EXPECT_EQ(a->alpha, 0.6f) << "answered";
  EXPECT_FALSE(ViewOf(third)->shown) << "not reached yet";
}

// A branch is as wide as its leaves together. Both children end in one leaf, so each takes 400 and
// the top takes 800. Centred on the top at 0, the two halves have their middles at -200 and 200.
TEST_F(GuideTreeLayoutTest, TheEditorTreeSpreadsEachBranchOverItsLeaves) {
  Card top = Add(window, "Power", "");
  Card left = Add(top, "Breaker", "Off");
  Card right = Add(top, "Thermostat", "On");
  Card leaf = Add(right, "Done", "Calls");
  Start(leaf);
  view().OnAdminEditMode(true);
  view().SetUpWindowDefaultsForTreeView(true);
  ASSERT_EQ(ViewOf(left), nullptr) << "off the correct path: not drawn by the guide";
  ViewOf(top)->OnPointerClick();
  view().LayoutPass();
  View* r = ViewOf(right);
  View* l = ViewOf(left);
  ASSERT_NE(l, nullptr) << "the author's click unfolds the card";
  EXPECT_EQ(ViewOf(leaf)->branchMinWidth, 400) << "a leaf: 350 + 50";
  EXPECT_EQ(ViewOf(top)->branchMinWidth, 800);
  EXPECT_EQ(l->x, -200);
  EXPECT_EQ(r->x, 200);
  EXPECT_EQ(r->minWidth, 350);
  // The row gap is the 120 of the editor's vertical spacing, measured from the parent's bottom
  // edge.
  EXPECT_EQ(r->y, ViewOf(top)->y - ViewOf(top)->minHeight - 120);
  // The lines follow the cards: the add-branch line under the top spans its children.
  ASSERT_TRUE(ViewOf(top)->addChildBranch);
  EXPECT_EQ(ViewOf(top)->addChildBranch->width, 200 + 150);
  ASSERT_TRUE(l->parentChildBranch);
  EXPECT_EQ(l->parentChildBranch->x, -200);
  EXPECT_EQ(l->parentChildBranch->width, 200);
  EXPECT_EQ(l->parentChildBranch->label, "Off");
}

TEST_F(GuideTreeLayoutTest, TheTreeFadesItsContentCanvasGroupToTheEndAlpha) {
  ProcedureGuideTreeFormatter formatter;
  EXPECT_FLOAT_EQ(formatter.alpha(), 1.0f) << "opaque before any canvas group";
  engine::CanvasGroup* group = formatter.canvasGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->transform()->IsChildOf(loader->transform())) << "in the resource UI";
  EXPECT_EQ(formatter.canvasGroup(), group) << "made once";

  formatter.FadeTo(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "no time: at once";
  EXPECT_FALSE(formatter.fading());
  formatter.FadeTo(1.0f, 1.0f);
  // The clock moves 1/60 second a frame, so 30 frames are half of this one-second fade, and the 35
  // after them carry it past its end.
  engine::Player::Run(30);
  EXPECT_GT(group->alpha(), 0.9f) << "ease-out: most of the way at half time";
  EXPECT_LT(group->alpha(), 1.0f);
  EXPECT_TRUE(formatter.fading());
  engine::Player::Run(35);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(formatter.fading());

  // The group is left unclickable and halfway into a fade to 0.5 before the reset. The 70 frames
  // outlast that fade, so one that was still running would have pulled the alpha away from 1.
  group->interactable(false);
  formatter.FadeTo(0.5f, 1.0f);
  formatter.Reset();
  engine::Player::Run(70);
  EXPECT_EQ(formatter.canvasGroup(), group) << "a reset keeps the content's group";
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "and ends its fade";
  EXPECT_TRUE(group->interactable());
}

TEST_F(GuideTreeLayoutTest, ANewFadeEndsTheRunningOneFirst) {
  ProcedureGuideTreeFormatter formatter;
  engine::CanvasGroup* group = formatter.canvasGroup();
  formatter.FadeTo(0.0f, 0.0f);
  // Six frames are a tenth of a second into a two-second fade in, so the alpha is still rising
  // when the fade out begins. The 60 frames watched below would all fall within the first fade's
  // time, and if it had not been ended it would push the alpha up again.
  formatter.FadeTo(1.0f, 2.0f);
  engine::Player::Run(6);
  const float reached = group->alpha();
  ASSERT_GT(reached, 0.0f);
  // The fade out starts where the fade in stands and nothing pulls the tree up again.
  formatter.FadeTo(0.0f, 0.5f);
  float last = reached;
  for (int frame = 0; frame < 60; ++frame) {
    engine::Player::Run(1);
    EXPECT_LE(group->alpha(), last) << "frame " << frame;
    last = group->alpha();
  }
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(formatter.fading());
}

}  // namespace
}  // namespace Quorvanta::Tests
