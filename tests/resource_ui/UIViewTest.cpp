// The view base: hidden state and edit mode, labels, groups and the tree operations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "platform/AdminController.h"
#include "platform/ResourceData.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::IUIViewGroup;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;
namespace Tree = UI::ResourceUI::ResourceElementBaseExtensions;

// A view that groups its children and counts how often it is marked dirty.
class GroupView : public UIView, public IUIViewGroup {
 public:
  QV_CLONEABLE(GroupView)
  int marked = 0;
  // The group and the view are one object, so a search for the enclosing group can hand back a
  // view directly.
  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility; }
  // Counts each call before the base decides whether the view is really put on the rebuild list,
  // so refused marks count too.
  void SetDirty() override {
    ++marked;
    UIView::SetDirty();
  }
  std::function<void(bool)> visibility;
};

// Draws a plain view, or a group view when `group`.
class ViewData : public UIData {
 public:
  explicit ViewData(const std::string& text, bool isGroup = false) : UIData(text), group(isGroup) {}
  using UIData::Draw;
  bool group;
  // Creates the object under the content parent and sets resourceElement before the view draws, so
  // the view can be found from its record by then.
  void Draw() override {
    auto* object = engine::SceneObject::Create(label(), contentParent.get());
    UIView* view = group ? static_cast<UIView*>(object->AddComponent<GroupView>())
                         : object->AddComponent<UIView>();
    resourceElement = view;
    view->Draw(weak_from_this().lock());
  }
};

// Gives each test a loader on a canvas. Records are made first and linked by id, then drawn at
// once, so a test decides in which order the views come to exist.
class UIViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = engine::SceneObject::Create("Canvas");
    loader = canvas->AddComponent<UIRootLoader>();
    engine::Player::Run(1);
  }
  void TearDown() override {
    // Edit mode lives in a shared controller and would leak into the next test. It is switched off
    // before the base teardown.
    AdminController::Instance()->adminEditMode(false);
    EngineTest::TearDown();
  }
  std::shared_ptr<ViewData> Make(const std::string& label,
                                 const std::shared_ptr<UIData>& parent = nullptr,
                                 bool group = false) {
    auto record = std::make_shared<ViewData>(label, group);
    loader->sceneData.push_back(record);
    if (parent) parent->childrenIDs.push_back(record->id);
    return record;
  }
  template <class View = UIView>
  View* Drawn(const std::shared_ptr<UIData>& record) {
    record->Draw(canvas->transform(), true);
    return dynamic_cast<View*>(record->resourceElement.get());
  }
  // Searches the rebuild list directly, so it tells whether the loader accepted the mark and not
  // just whether SetDirty was called.
  static bool Marked(UIView* view) {
    const auto& list = UIRootLoader::toRebuild();
    return std::find(list.begin(), list.end(), view) != list.end();
  }
  engine::SceneObject* canvas = nullptr;
  UIRootLoader* loader = nullptr;
};

TEST_F(UIViewTest, ARecordHiddenItselfShowsHalfTransparentOnlyInEditMode) {
  auto parent = Make("Parent");
  auto hidden = Make("Hidden", parent);
  hidden->hidden(true);
  UIView* top = Drawn(parent);
  UIView* view = Drawn(hidden);
  EXPECT_FALSE(view->sceneObject()->activeSelf());
  // The half alpha is set even while the object is inactive, so it is in place when edit mode
  // makes the view visible.
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.5f);
  EXPECT_TRUE(top->activeChildren().empty());

  AdminController::Instance()->SetAdminMode(true);
  EXPECT_TRUE(view->sceneObject()->activeSelf());
  EXPECT_EQ(top->activeChildren(), std::vector<UIView*>{view});
  // Empties the rebuild list, so the next check sees only the mark made by the call below.
  engine::Player::Run(1);
  view->SetDirty();
  EXPECT_FALSE(Marked(view)) << "hidden records are not laid out, also in edit mode";

  AdminController::Instance()->SetAdminMode(false);
  EXPECT_FALSE(view->sceneObject()->activeSelf());
}

// A parent's hidden state reaches a child only when the child's own SetHidden runs. Leaving edit
// mode looks at the child's own flag alone, which is false here, so the child shows again until
// the next SetHidden takes the parent into account.
TEST_F(UIViewTest, AChildOfAHiddenParentComesBackOnLeavingEditModeUntilItsNextHiddenState) {
  auto parent = Make("Parent");
  auto child = Make("Child", parent);
  Drawn(parent);
  UIView* view = Drawn(child);
  parent->hidden(true);
  // Called by hand because hiding the parent record does not hide the child's view in this setup.
  view->SetHidden();
  EXPECT_FALSE(view->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 1.0f) << "only its own flag dims it";
  AdminController::Instance()->SetAdminMode(true);
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_TRUE(view->sceneObject()->activeSelf());
  view->SetHidden();
  EXPECT_FALSE(view->sceneObject()->activeSelf());
}

TEST_F(UIViewTest, ALabelNamesTheObjectAndMarksEveryEnclosingGroup) {
  auto outer = Make("Outer", nullptr, true);
  auto inner = Make("Inner", outer, true);
  auto leaf = Make("Leaf", inner);
  auto* outerView = Drawn<GroupView>(outer);
  auto* innerView = Drawn<GroupView>(inner);
  UIView* leafView = Drawn(leaf);
  EXPECT_EQ(Tree::GetUIViewGroupInParent(innerView), outerView) << "not the group itself";
  EXPECT_EQ(Tree::GetUIViewGroupInParent(outerView), nullptr);
  engine::Player::Run(1);
  // Drawing marks the groups too, so the counters restart here and the label change alone is
  // counted.
  outerView->marked = innerView->marked = 0;
  // The mark climbs through the whole chain, since a longer label can change the size of the inner
  // group and through it the outer one. Each group is marked once.
  leafView->SetLabel();
  EXPECT_EQ(leafView->sceneObject()->name(), "Leaf (Quorvanta.UI.ResourceUI.UIData)");
  EXPECT_EQ(innerView->marked, 1);
  EXPECT_EQ(outerView->marked, 1);
  EXPECT_TRUE(Marked(leafView));
}

TEST_F(UIViewTest, DeletingASubtreeTakesItsRecordsViewsAndIdsAway) {
  auto root = Make("Root");
  auto branch = Make("Branch", root);
  auto leaf = Make("Leaf", branch);
  auto other = Make("Other", root);
  Drawn(root);
  UIView* branchView = Drawn(branch);
  UIView* leafView = Drawn(leaf);
  Drawn(other);
  // Handles, since the objects are freed by the frame that destroys them.
  const engine::Ref<engine::SceneObject> branchObject = branchView->sceneObject();
  const engine::Ref<engine::SceneObject> leafObject = leafView->sceneObject();
  // The listener shows that the event still fires after the delete. It would also fail to be
  // reached if a freed view were called before it and broke the run.
  int heard = 0;
  AdminController::Instance()->onAdminEditMode.AddListener([&heard](bool) { ++heard; });
  branchView->Delete();
  // The objects are freed at the end of a frame, so the handles turn null only after this step.
  engine::Player::Run(1);
  EXPECT_EQ(root->childrenIDs, std::vector<std::string>{other->id});
  // Root and Other remain; Branch and its Leaf are gone from the scene data, and Root has lost
  // only the id of Branch.
  EXPECT_EQ(loader->sceneData.size(), 2u);
  EXPECT_EQ(loader->GetSceneData(leaf->id), nullptr);
  EXPECT_EQ(branchObject.get(), nullptr);
  EXPECT_EQ(leafObject.get(), nullptr);
  EXPECT_EQ(loader->GetResourceElementById(branch->id), nullptr);
  EXPECT_EQ(loader->GetResourceElementById(leaf->id), nullptr);
  AdminController::Instance()->SetAdminMode(true);
  EXPECT_EQ(heard, 1) << "the deleted views no longer react to edit mode";
}

TEST_F(UIViewTest, ALoopOfChildIdsStopsTheDepthTheWalksAndTheDelete) {
  auto a = Make("A");
  auto b = Make("B", a);
  // Each record is now the parent of the other. A walk without a memory of visited records would
  // not end.
  b->childrenIDs.push_back(a->id);  // a and b list each other
  UIView* va = Drawn(a);
  UIView* vb = Drawn(b);
  // The depth of A counts its parent B and stops when B leads back to A, which gives 1; the same
  // holds for B.
  EXPECT_EQ(va->layoutPriority(), 1);
  EXPECT_EQ(vb->layoutPriority(), 1);
  EXPECT_EQ(Tree::FindChildByID(va, "missing"), nullptr);
  EXPECT_EQ(Tree::FindChildByID(va, b->id), vb);
  // The starting view is not part of the result, even though the loop leads back to it.
  EXPECT_EQ(Tree::GetActiveChildrenUIViewsRecursively(va), std::vector<UIView*>{vb});
  // Deleting A removes B as its child, and the link from B back to A must not start the delete
  // over again.
  Tree::Delete(a);
  EXPECT_TRUE(loader->sceneData.empty());
}

// The document is looked up through the parent of the view's record, not through the record
// itself. Root shows the difference: it has a document of its own, but no parent, so its new child
// goes to the edited document.
TEST_F(UIViewTest, AChildAddedUnderAViewTakesTheDocumentOfItsParentRecordElseTheEditedOne) {
  auto windowDocument = std::make_shared<WebPlatform::ResourceData>("UIData", "");
  auto edited = std::make_shared<WebPlatform::ResourceData>("UIData", "");
  loader->currentEditingResourceData(edited);
  auto root = Make("Root");
  root->parentResourceData = windowDocument;
  auto window = Make("Window", root);
  UIView* windowView = Drawn(window);
  UIView* rootView = Drawn(root);

  struct Case {
    UIView* under;
    std::shared_ptr<WebPlatform::ResourceData> owner;
  };
  // Window has no document but its parent Root has one, so the new child gets that one. Under Root
  // the fallback applies.
  for (const Case& c : {Case{windowView, windowDocument}, Case{rootView, edited}}) {
    auto child = std::make_shared<ViewData>("New");
    // One call does the whole job: it assigns the document, appends the id to the parent record,
    // adds the record to the scene data, draws the view under the given transform and marks the
    // parent view for layout. The checks below follow these results one by one.
    UIView* view = Tree::AddAsChildElement(c.under, child, c.under->sceneObject()->transform());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(child->parentResourceData, c.owner);
    EXPECT_EQ(c.under->data->childrenIDs.back(), child->id);
    EXPECT_EQ(loader->GetSceneData(child->id), child);
    EXPECT_EQ(view->sceneObject()->transform()->parent(), c.under->sceneObject()->transform());
    EXPECT_TRUE(Marked(c.under));
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
