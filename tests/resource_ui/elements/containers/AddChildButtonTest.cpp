// The edit-mode add buttons of the groups and containers: shown only while authoring, and a
// click offers the new elements that go under the view's own record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/ElementGroupView.h"
#include "resource_ui/elements/containers/CategoryDropdownData.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/containers/MultiPageElementData.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::UIView;

// Builds each kind through its own helper, because the kinds are drawn by different routes and
// keep their children under different nodes; the test then handles all four alike. The struct
// Drawn hides the inherited function of that name, so records here are drawn through Ready or
// Draw.
class AddChildButtonTest : public InputTest {
 protected:
  // A drawn view of the kind and the node its new children are drawn into.
  struct Drawn {
    UIView* view = nullptr;
    engine::Transform* content = nullptr;
  };

  Drawn HorizontalGroup() {
    auto* view = static_cast<UI::ResourceUI::HorizontalGroupView*>(
        Ready(Add<UI::ResourceUI::HorizontalGroupData>("Row")));
    // A row draws its children into horizontalContent, so contentParent would be the wrong node to
    // compare with.
    return {view, view->horizontalContent.get()};
  }
  Drawn ResourceGroup() {
    UIView* view = Ready(Add<UI::ResourceUI::ResourceElementGroupData>("Group"));
    return {view, view->contentParent.get()};
  }
  Drawn MultiPage() {
    auto* view = static_cast<UI::ResourceUI::MultiPageElementView*>(
        Ready(Add<UI::ResourceUI::MultiPageElementData>("Readings")));
    return {view, view->pageContent->transform()};
  }
  // A page cannot be drawn alone: it needs a dropdown above it and an open window around that. The
  // window is drawn first because its view supplies the parent for the dropdown, and the page's
  // view is read only after the dropdown has been drawn.
  Drawn CategoryPage() {
    auto dropdown = Add<UI::ResourceUI::CategoryDropdownData>("Systems");
    auto page =
        AddTo<UI::ResourceUI::CategoryPageData>(std::shared_ptr<UIData>(dropdown), "Electrical");
    window->Draw(canvas->transform(), true);
    auto* windowView = window->windowView();
    windowView->ToggleWindow(true);
    page->Initialize();
    dropdown->Draw(windowView->contentParent.get(), true);
    UIView* view = page->pageView();
    return {view, view->contentParent.get()};
  }

  // The newest simple list shown.
  static UI::DialogSimpleList* LastList() {
    // Lists from earlier cases may still exist, inactive ones included, so the highest instance id
    // is taken as the newest. Returns null when there is none.
    UI::DialogSimpleList* last = nullptr;
    for (auto* list : engine::FindObjectsOfType<UI::DialogSimpleList>(true)) {
      if (!last || list->GetInstanceID() > last->GetInstanceID()) last = list;
    }
    return last;
  }
};

TEST_F(AddChildButtonTest, ShowsInEditModeAndAddsUnderItsOwnRecord) {
  struct Case {
    const char* kind;
    std::function<Drawn()> draw;
    std::string text;
  };
  // The lambdas put off the drawing, so each view is made inside its own round, after edit mode
  // has been switched off.
  const Case cases[] = {
      {"horizontal group", [this] { return HorizontalGroup(); }, "+"},
      {"resource element group", [this] { return ResourceGroup(); }, "+"},
      {"multi-page container", [this] { return MultiPage(); }, "Add Element To Page"},
      {"category page", [this] { return CategoryPage(); }, "+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetEditMode(false);
    const Drawn drawn = c.draw();
    ASSERT_NE(drawn.view, nullptr);
    ASSERT_NE(drawn.content, nullptr);
    // Gives any work put off to a later frame the chance to run before the button is checked to be
    // absent.
    engine::Player::Run(2);
    EXPECT_FALSE(drawn.view->addChildElementButton) << "made on the first switch into edit mode";

    SetEditMode(true);
    UI::QuorvantaButton* button = drawn.view->addChildElementButton.get();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->sceneObject()->activeSelf());
    ASSERT_TRUE(button->text);
    EXPECT_EQ(button->text->text(), c.text);

    // Counted on the view's own record, so an element that landed under the window or another
    // container would not pass.
    const size_t before = drawn.view->data->childrenIDs.size();
    // The click adds nothing yet; it opens a list of element kinds, and choosing a row there makes
    // the element.
    Click(button);
    UI::DialogSimpleList* list = LastList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->optionDataList);
    const auto& options = list->optionDataList->options;
    // Finds the row by its text and passes on its position, so the list may be reordered or
    // extended without breaking the test.
    auto separator = std::find_if(options.begin(), options.end(),
                                  [](const auto& option) { return option->text == "Separator"; });
    ASSERT_NE(separator, options.end());
    list->OnItemClick(static_cast<int32_t>(separator - options.begin()));
    ASSERT_EQ(drawn.view->data->childrenIDs.size(), before + 1);
    // Checks the drawn side as well as the record: the new child comes last and hangs from the
    // content node of this kind.
    const auto added = drawn.view->children();
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back()->transform()->parent(), drawn.content) << "drawn into the content";

    SetEditMode(false);
    EXPECT_FALSE(button->sceneObject()->activeSelf());
    SetEditMode(true);
    // Leaving edit mode only hides the button, so coming back must yield the same object and not a
    // second one.
    EXPECT_EQ(drawn.view->addChildElementButton.get(), button) << "made once, then reused";
    SetEditMode(false);
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
