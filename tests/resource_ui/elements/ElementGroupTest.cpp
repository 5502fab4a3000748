// Horizontal and resource element groups: their layouts and the answers they pass on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/ElementGroupView.h"
#include "resource_ui/elements/IAssessable.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Tests {
namespace {

using engine::RectTransform;
using engine::Vector2;
using UI::ResourceUI::AnswerDependentPropertyData;
using UI::ResourceUI::HorizontalGroupData;
using UI::ResourceUI::HorizontalGroupView;
using UI::ResourceUI::ResourceElementGroupData;
using UI::ResourceUI::ResourceElementGroupView;

// The view of an element of a fixed least height.
class BlockView : public WindowElementView {
 public:
  QV_CLONEABLE(BlockView)
  float minHeight() const override { return height; }
  // Ignores the value, so a layout pass cannot change the height that a test has chosen.
  void minHeight(float) override {}
  float height = 20.0f;
};

// A record whose view has a known height, so that the sizes and positions of its group can be
// worked out by hand.
class Block : public WindowElementData {
 public:
  explicit Block(float height = 20.0f) : WindowElementData("Block"), height_(height) {}
  using UIData::Draw;
  // The frame is built before the view component is added, and the height is set before the view
  // is drawn, so anything that measures it during Draw sees the chosen value.
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Block", contentParent.get());
    UI::ResourceUI::WindowElementTemplates::BuildFrame(*object);
    auto* made = object->AddComponent<BlockView>();
    made->height = height_;
    resourceElement = made;
    // The lock yields a pointer only when the record is owned by a shared_ptr, as those made
    // through AddTo are.
    made->Draw(weak_from_this().lock());
  }
  WindowElementView* view() const { return elementView(); }

 private:
  float height_;
};

// A scored question with fixed results.
class Scored : public UIData, public UI::ResourceUI::IAssessable {
 public:
  // The results are fixed when the question is made, so a test sets up an answer state without
  // drawing or clicking anything.
  explicit Scored(std::vector<bool> results) : results_(std::move(results)) {}
  std::vector<bool> Result() const override { return results_; }

 private:
  std::vector<bool> results_;
};

class ElementGroupTest : public ElementTest {
 protected:
  // Draws the group and its queued children.
  template <class T>
  auto* DrawGroup(const std::shared_ptr<T>& group) {
    group->Draw(canvas->transform(), true);
    engine::Player::Run(2);
    return group->groupView();
  }
  // Makes an element that stays hidden until the question is answered "Yes". The entry is in place
  // before anything is drawn, so the first drawing already takes it into account.
  std::shared_ptr<FrameElement> DependsOn(const std::shared_ptr<UIData>& parent,
                                          const std::string& question) {
    auto element = AddTo<FrameElement>(parent, "Dependent");
    element->propertyData.push_back(std::make_shared<AnswerDependentPropertyData>(
        question, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Yes"}),
        AnswerDependentPropertyData::Mode::Hidden));
    return element;
  }
};

// Three children share 300 units, 100 each. Every inner border gives up 1 unit on both sides,
// which makes a gap of 2, while the outer edges stay at 0 and 300: hence 0 to 99, 101 to 199 and
// 201 to 300.
TEST_F(ElementGroupTest, HorizontalChildrenShareTheWidthWithInnerGapsOnly) {
  auto group = Add<HorizontalGroupData>("Row");
  std::vector<std::shared_ptr<Block>> blocks;
  for (int i = 0; i < 3; ++i)
    blocks.push_back(AddTo<Block>(group));
  HorizontalGroupView* view = DrawGroup(group);
  ASSERT_NE(view, nullptr);
  static_cast<RectTransform*>(view->transform())->sizeDelta(Vector2(300.0f, 30.0f));
  view->SetLayoutHorizontal();
  const std::vector<std::pair<float, float>> edges = {
      {0.0f, 99.0f}, {101.0f, 199.0f}, {201.0f, 300.0f}};
  for (size_t i = 0; i < 3; ++i) {
    RectTransform* rect = blocks[i]->view()->rectTransform();
    EXPECT_EQ(rect->transform()->parent(), view->horizontalContent.get());
    // An edge is the anchor's share of the parent's width plus the offset in units, so the check
    // does not care how the layout divides a position between the two.
    const float left = rect->anchorMin().x * 300.0f + rect->offsetMin().x;
    const float right = rect->anchorMax().x * 300.0f + rect->offsetMax().x;
    EXPECT_NEAR(left, edges[i].first, 1e-3) << i;
    EXPECT_NEAR(right, edges[i].second, 1e-3) << i;
  }
}

// Outside edit mode the visible child takes the full width and its right anchor is 1. In edit mode
// the hidden child gets its column back, so the same anchor moves to 0.5.
TEST_F(ElementGroupTest, AHiddenChildLeavesNoColumnOutsideEditMode) {
  auto group = Add<HorizontalGroupData>("Row");
  auto first = AddTo<Block>(group);
  auto hidden = AddTo<Block>(group);
  hidden->hidden(true);
  HorizontalGroupView* view = DrawGroup(group);
  view->SetLayoutHorizontal();
  EXPECT_FLOAT_EQ(first->view()->rectTransform()->anchorMax().x, 1.0f);
  SetEditMode(true);
  view->SetLayoutHorizontal();
  EXPECT_FLOAT_EQ(first->view()->rectTransform()->anchorMax().x, 0.5f);
}

TEST_F(ElementGroupTest, AHorizontalGroupIsAsHighAsItsHighestChild) {
  auto empty = Add<HorizontalGroupData>("Empty");
  HorizontalGroupView* emptyView = DrawGroup(empty);
  emptyView->CalculateLayoutInputVertical();
  // Without children the row still keeps a least height of 30.
  EXPECT_FLOAT_EQ(emptyView->minHeight(), 30.0f);
  auto group = Add<HorizontalGroupData>("Row");
  AddTo<Block>(group, 20.0f);
  auto tall = AddTo<Block>(group, 45.0f);
  HorizontalGroupView* view = DrawGroup(group);
  Layout(view);
  // The larger of 20 and 45 decides; the heights are not added up as they are in a vertical group.
  EXPECT_FLOAT_EQ(view->minHeight(), 45.0f);
  EXPECT_FLOAT_EQ(tall->view()->rectTransform()->rect().height, 45.0f);
}

TEST_F(ElementGroupTest, AVerticalGroupStacksItsChildrenWithGaps) {
  auto group = Add<ResourceElementGroupData>("Stack");
  auto top = AddTo<Block>(group, 40.0f);
  auto bottom = AddTo<Block>(group, 60.0f);
  ResourceElementGroupView* view = DrawGroup(group);
  ASSERT_NE(view, nullptr);
  Layout(view);
  // The children need 40 + 60, and two gaps of 2 bring that to 104. The second child starts 42
  // down, which is the first child's 40 and one gap.
  EXPECT_FLOAT_EQ(view->minHeight(), 104.0f);
  EXPECT_FLOAT_EQ(bottom->view()->rectTransform()->anchoredPosition().y, -42.0f);
  EXPECT_EQ(top->view()->rectTransform()->transform()->parent(), view->contentParent.get());
  SetEditMode(true);
  Layout(view);
  // Edit mode adds 32 to the same stack and shows the outline.
  EXPECT_FLOAT_EQ(view->minHeight(), 136.0f);
  EXPECT_TRUE(view->editorOutline->sceneObject()->activeSelf());
}

// Both groups hold an element waiting for the same question id. Telling one group the answer must
// reveal its own element and leave the sibling's hidden.
TEST_F(ElementGroupTest, AnAnswerReachesDependentsInItsGroupOnly) {
  auto group = Add<ResourceElementGroupData>("Mine");
  auto sibling = Add<ResourceElementGroupData>("Sibling");
  auto inside = DependsOn(group, "q1");
  auto outside = DependsOn(sibling, "q1");
  DrawGroup(group);
  DrawGroup(sibling);
  ASSERT_TRUE(inside->view() && outside->view());
  EXPECT_FALSE(inside->view()->sceneObject()->activeSelf());
  group->OnAnswerDependentElementUpdated("q1", "Yes");
  EXPECT_TRUE(inside->view()->sceneObject()->activeSelf());
  EXPECT_FALSE(outside->view()->sceneObject()->activeSelf());
}

TEST_F(ElementGroupTest, AGroupTakesTheAnswerSuffixOfItsSurroundings) {
  auto group = Add<ResourceElementGroupData>("Mine");
  EXPECT_EQ(group->AnswerPageSuffix(), "");
  // This group is in the loader's list but is no record's child, so the suffix has to come out
  // empty without a parent to ask.
  auto loose = std::make_shared<ResourceElementGroupData>("Loose");
  loader->sceneData.push_back(loose);
  EXPECT_EQ(loose->AnswerPageSuffix(), "");
}

// A group counts as completed when it holds at least one question and no result in it is false. So
// {true, false} fails, a question with an empty result list passes, and a group with no questions
// does not count as done.
TEST_F(ElementGroupTest, AGroupIsCompletedWhenEveryAnswerInsideIsRightAndHandedIn) {
  struct Case {
    const char* name;
    std::vector<std::vector<bool>> questions;
    bool completed;
  };
  for (const Case& c : {Case{"no questions", {}, false},
                        Case{"one unsubmitted correct attempt", {{true, false}}, false},
                        Case{"all done", {{true}, {true, true}}, true},
                        Case{"a question without attempts", {{}}, true}}) {
    SCOPED_TRACE(c.name);
    auto group = Add<ResourceElementGroupData>("Questions");
    for (const auto& results : c.questions)
      AddTo<Scored>(group, results);
    EXPECT_EQ(group->GroupAssessablesCompleted(), c.completed);
  }
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

// The layout pass remembers parent lookups while it runs; the tree changed afterwards is
// seen as it is.
TEST_F(ElementGroupTest, ParentLookupsRememberedInAPassEndWithIt) {
  auto loose = std::make_shared<ResourceElementGroupData>("Loose");
  loader->sceneData.push_back(loose);
  {
    const UIData::ParentLookupScope pass;
    // This first lookup is what makes the pass remember "no parent". Without it the lookup after
    // the change would find the window.
    EXPECT_EQ(loose->parent(), nullptr);
    window->childrenIDs.push_back(loose->id);
    EXPECT_EQ(loose->parent(), nullptr) << "remembered for the pass";
  }
  // With the scope closed the lookup runs again and finds the window that lists the group's id.
  EXPECT_EQ(loose->parent(), window);
  auto child = AddTo<Block>(loose);
  {
    // A second pass starts with nothing remembered from the first, so it sees the child added in
    // between.
    const UIData::ParentLookupScope pass;
    ASSERT_EQ(loose->children().size(), 1u);
    EXPECT_EQ(loose->children().front(), child);
  }
}

// The pass remembers hidden states too; one hidden between passes drops out of the next.
TEST_F(ElementGroupTest, HiddenStatesRememberedInAPassEndWithIt) {
  auto group = Add<HorizontalGroupData>("Row");
  auto first = AddTo<Block>(group);
  auto second = AddTo<Block>(group);
  HorizontalGroupView* view = DrawGroup(group);
  ASSERT_NE(view, nullptr);
  {
    const UIData::ParentLookupScope pass;
    // Asking once stores the answer for this pass, so hiding the group just afterwards does not
    // show until the scope ends.
    EXPECT_FALSE(second->isHiddenInPass());
    group->hidden(true);
    EXPECT_FALSE(second->isHiddenInPass()) << "remembered for the pass";
  }
  EXPECT_TRUE(second->isHiddenInPass()) << "hidden with its group";
  // Undone before the columns are measured, since a hidden group would hide both children.
  group->hidden(false);

  // Marks the view dirty so the pass lays it out again, then returns the first child's right
  // anchor: 0.5 with two columns, 1 when it has the row to itself.
  const auto passAfter = [&] {
    view->SetDirty();
    UI::ResourceUI::UIRootLoader::LayoutPass();
    return first->view()->rectTransform()->anchorMax().x;
  };
  EXPECT_FLOAT_EQ(passAfter(), 0.5f);
  second->hidden(true);
  EXPECT_FLOAT_EQ(passAfter(), 1.0f);
  second->hidden(false);
  EXPECT_FLOAT_EQ(passAfter(), 0.5f);
}

// The pass resolves each record's children once; a child added between passes takes its
// column in the next.
TEST_F(ElementGroupTest, ChildListsRememberedInAPassEndWithIt) {
  auto group = Add<HorizontalGroupData>("Row");
  auto first = AddTo<Block>(group);
  HorizontalGroupView* view = DrawGroup(group);
  ASSERT_NE(view, nullptr);
  // Counts through ForEachChild, the walk whose remembered list is under test here.
  const auto count = [&group] {
    size_t n = 0;
    group->ForEachChild([&n](const UI::ResourceUI::UIDataPtr&) { ++n; });
    return n;
  };
  const auto passAfter = [&] {
    view->SetDirty();
    UI::ResourceUI::UIRootLoader::LayoutPass();
    return first->view()->rectTransform()->anchorMax().x;
  };
  EXPECT_FLOAT_EQ(passAfter(), 1.0f);
  std::shared_ptr<Block> second;
  {
    const UIData::ParentLookupScope pass;
    EXPECT_EQ(count(), 1u);
    // The record joins the group while the pass is open, so the count stays at 1 until the scope
    // closes and then becomes 2.
    second = AddTo<Block>(group);
    EXPECT_EQ(count(), 1u) << "remembered for the pass";
  }
  EXPECT_EQ(count(), 2u);
  // The group was drawn before this child existed, so the child is drawn by hand into the row.
  // Until then it has no view to lay out or to read anchors from.
  second->Draw(view->horizontalContent.get(), true);
  EXPECT_FLOAT_EQ(passAfter(), 0.5f);
  EXPECT_FLOAT_EQ(second->view()->rectTransform()->anchorMin().x, 0.5f);
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

// Runs the group menu entry of that text; false when there is none.
bool RunGroupEntry(UI::ResourceUI::ResourceElementGroupView* view, const std::string& text) {
  // The menu is asked for again on each call, so an entry is run from the menu as it stands after
  // the earlier entries took effect. The first option that has both the text and an action is run,
  // and the search ends there.
  for (const auto& option : view->EditorOptions().options) {
    if (option && option->text == text && option->onOptionSelected) {
      option->onOptionSelected();
      return true;
    }
  }
  return false;
}

TEST_F(ElementGroupTest, GroupMenuEntriesActOnTheGroup) {
  auto group = Add<ResourceElementGroupData>("Checks");
  // The group needs this entry before it is drawn, because the two answer dependent menu entries
  // change the mode stored in it.
  group->propertyData.push_back(std::make_shared<AnswerDependentPropertyData>(
      "q1", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Yes"}),
      AnswerDependentPropertyData::Mode::Hidden));
  ResourceElementGroupView* view = DrawGroup(group);
  EXPECT_TRUE(RunGroupEntry(view, "Hide Element"));
  EXPECT_TRUE(group->hidden());
  // The entry begins as Hidden, so Locked is chosen first; that way both this switch and the one
  // back to Hidden change the mode.
  EXPECT_TRUE(RunGroupEntry(view, "Answer Dependent Locked"));
  EXPECT_EQ(group->answerDependentProperty()->EffectiveMode(),
            AnswerDependentPropertyData::Mode::Locked);
  EXPECT_TRUE(RunGroupEntry(view, "Answer Dependent Hidden"));
  EXPECT_EQ(group->answerDependentProperty()->EffectiveMode(),
            AnswerDependentPropertyData::Mode::Hidden);
  EXPECT_TRUE(RunGroupEntry(view, "Add Child Element"));
  // Looks for a list dialog among active and inactive objects. It checks that one was opened, not
  // what it offers.
  EXPECT_FALSE(engine::FindObjectsOfType<UI::DialogSimpleList>(true).empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
