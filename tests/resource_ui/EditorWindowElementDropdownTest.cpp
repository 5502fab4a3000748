// The edit handle's option list and the reorder of siblings by drag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AdminController.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::DraggingWindowElement;
using UI::ResourceUI::EditorWindowElementDropdown;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataCopier;
using UI::ResourceUI::UIDataPtr;
using UI::ResourceUI::UIDataRoot;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;
using UI::ResourceUI::UIViewEditOptions;

// A view kind that adds its own option.
class AddingView : public UIView {};

class EditorWindowElementDropdownTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(0.05);
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    UIDataCopier::copied().clear();
    UIDataCopier::primaryId().clear();
  }
  UIDataPtr Add(const std::string& id, const UIDataPtr& parent = nullptr) {
    auto record = std::make_shared<UIData>(id);
    record->id = id;
    loader->sceneData.push_back(record);
    if (parent) parent->AddChild(*record);
    return record;
  }
  template <class V = UIView>
  V* ViewOf(const UIDataPtr& record, engine::Transform* under = nullptr) {
    auto* view = engine::SceneObject::Create(record->id, under)->AddComponent<V>();
    view->Draw(record);
    record->resourceElement = view;
    return view;
  }
  static std::vector<std::string> Texts(UIView& view) {
    EditorWindowElementDropdown handle;
    handle.Initialize(&view);
    handle.Show();
    std::vector<std::string> texts;
    for (const auto& option : handle.options.options)
      texts.push_back(option->text);
    texts[0] = "title";
    return texts;
  }
  UIRootLoader* loader = nullptr;
};

TEST_F(EditorWindowElementDropdownTest, TheListHasPasteOnlyForAClipboardRecordOfExactlyItsKind) {
  auto record = Add("r");
  UIView* view = ViewOf(record);
  const std::vector<std::string> withoutPaste = {
      "title", "Edit Label", "Show Element ID", "Hide Element", "Remove All Overrides",
      "Cut",   "Copy",       "Duplicate",       "Delete"};
  EXPECT_EQ(Texts(*view), withoutPaste) << "empty clipboard";
  auto root = std::make_shared<UIDataRoot>();
  loader->sceneData.push_back(root);
  UIDataCopier::CopyToClipboard(root);
  EXPECT_EQ(Texts(*view), withoutPaste) << "another kind on the clipboard";
  UIDataCopier::CopyToClipboard(record);
  auto withPaste = withoutPaste;
  withPaste.insert(withPaste.begin() + 7, "Paste");
  EXPECT_EQ(Texts(*view), withPaste);
}

TEST_F(EditorWindowElementDropdownTest, AKindsOwnOptionsStandAfterShowElementID) {
  UIViewEditOptions::RegisterKindOptions(typeid(AddingView), [](UIView&, UI::OptionDataList& list) {
    list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData({}));
  });
  UIView* view = ViewOf<AddingView>(Add("w"));
  EXPECT_EQ(Texts(*view),
            (std::vector<std::string>{"title", "Edit Label", "Show Element ID", "Add Child Element",
                                      "Hide Element", "Remove All Overrides", "Cut", "Copy",
                                      "Duplicate", "Delete"}));
}

TEST_F(EditorWindowElementDropdownTest, TheTitleCutsLongLabelsAndNamesTheViewKind) {
  const std::string exact(33, 'a');
  const std::string over(34, 'b');
  EXPECT_EQ(UIViewEditOptions::HeaderLabel(exact), exact);
  EXPECT_EQ(UIViewEditOptions::HeaderLabel(over), std::string(30, 'b') + "...");
  struct Case {
    const char* className;
    const char* words;
  } cases[] = {{"ResourceWindowView", "Resource Window"},
               {"ResourceBarButtonView", "Resource Bar Button"},
               {"ViewResourceView", "Resource"}};
  for (const auto& c : cases)
    EXPECT_EQ(UIViewEditOptions::KindWords(c.className), c.words) << c.className;
  auto record = Add("button");
  record->label("Tools");
  auto* button = ViewOf<UI::ResourceUI::ResourceBarButtonView>(record);
  EXPECT_EQ(UIViewEditOptions::EditorDropdownHeaderOptionData(*button)->text,
            "Tools\n<size=11>Resource Bar Button</size>");
}

TEST_F(EditorWindowElementDropdownTest, ADragOverASiblingReordersTheParentsChildIds) {
  auto parent = Add("parent");
  auto other = Add("other");
  UIView* parentView = ViewOf(parent);
  ViewOf(other);
  std::vector<UIView*> views;
  for (const char* id : {"a", "b", "c"})
    views.push_back(ViewOf(Add(id, parent), parentView->transform()));
  UIView* stranger = ViewOf(Add("x", other));

  auto* handle = views[2]->sceneObject()->AddComponent<EditorWindowElementDropdown>();
  handle->Initialize(views[2]);
  handle->OnBeginDrag();
  UIViewEditOptions::OnPointerEnter(*stranger);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"}))
      << "an element of another parent is no target";
  UIViewEditOptions::OnPointerEnter(*views[0]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(views[2]->transform()->GetSiblingIndex(), 0);
  UIViewEditOptions::OnPointerEnter(*views[1]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"}));
  handle->OnEndDrag();
  UIViewEditOptions::OnPointerEnter(*views[0]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"})) << "the drag is over";
}

TEST_F(EditorWindowElementDropdownTest, AHiddenElementIsBackAtHalfAlphaOnceThePictureHasReturned) {
  auto record = Add("r");
  record->hidden(true);
  UIView* view = ViewOf(record);
  AdminController::Instance()->SetAdminMode(true);
  view->SetHidden();
  ASSERT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.5f);
  auto* handle = view->sceneObject()->AddComponent<EditorWindowElementDropdown>();
  handle->Initialize(view);
  handle->OnBeginDrag();
  handle->OnEndDrag();
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 1.0f);
  for (int i = 0; i < 6; ++i)
    engine::Player::Frame();
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.5f);
  AdminController::Instance()->SetAdminMode(false);
}

TEST_F(EditorWindowElementDropdownTest, OptionsActOnTheRecord) {
  auto record = Add("r");
  record->overridePropertyData = {std::make_shared<UI::ResourceUI::PropertyData>("o")};
  UIView* view = ViewOf(record);
  UI::OptionDataList list;
  UIViewEditOptions::EditorOptions(*view, list);
  const auto run = [&list](const std::string& text) {
    for (const auto& option : list.options)
      if (option->text == text) option->onOptionSelected();
  };
  run("Hide Element");
  EXPECT_TRUE(record->hidden());
  run("Hide Element");
  EXPECT_FALSE(record->hidden());
  run("Remove All Overrides");
  EXPECT_TRUE(record->overridePropertyData.empty());
  run("Copy");
  EXPECT_EQ(UIDataCopier::primaryId(), "r");
}

}  // namespace
}  // namespace Quorvanta::Tests
