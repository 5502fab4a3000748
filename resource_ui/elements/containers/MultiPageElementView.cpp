/*
 * Runs the paged container on screen, from its tab bar to the layout of its rows. Draw binds the
 * template's nodes, makes the first tab, draws the children once and then switches that tab on.
 * From there a tab's toggle leads to SelectPage, which restarts the fade and tells the inputs that
 * the page changed. Every page shows the same child views, so tabButtons is the list of pages, and
 * a page's number is its index plus one because tabs come and go only at the end.
 */
#include "resource_ui/elements/containers/MultiPageElementView.h"

#include <memory>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/containers/ContainerLayout.h"
#include "resource_ui/elements/containers/ContainerTemplates.h"
#include "resource_ui/elements/containers/MultiPageElementData.h"
#include "resource_ui/elements/containers/MultiPageElementTabButton.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(MultiPageElementView) {
  engine::RegisterClass<MultiPageElementView>("Quorvanta.UI.ResourceUI.MultiPageElementView",
                                              kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// The edit handle's menu offers the container's own entries among the common ones: adding an
// element to the page and the page prefix.
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(typeid(MultiPageElementView), [](UIView& view,
                                                                          OptionDataList& list) {
    // Binding a member of the temporary list to the loop keeps the whole list alive until the loop
    // ends. The entries are matched by their visible text, so renaming "Edit Page Prefix" in
    // EditorOptions alone would drop it from this menu.
    for (const auto& option : static_cast<MultiPageElementView&>(view).EditorOptions().options) {
      if (option && (option->text == "Add Child Element" || option->text == "Edit Page Prefix"))
        list.options.push_back(option);
    }
  });
  return true;
}();

// A missing parent, node or component gives null, and the caller then leaves that button unbound.
engine::Button* ButtonAt(engine::Transform* under, const char* route) {
  engine::Transform* node = under ? under->Find(route) : nullptr;
  return node ? node->sceneObject()->GetComponent<engine::Button>() : nullptr;
}

// Anchored and pivoted at the parent's top-left, `size` big at (x, 0).
void PlaceTopLeft(RectTransform* rect, float x, Vector2 size) {
  if (rect == nullptr) return;
  PlacementEdit edit(rect);
  edit.anchorMin(Vector2(0.0f, 1.0f));
  edit.anchorMax(Vector2(0.0f, 1.0f));
  edit.pivot(Vector2(0.0f, 1.0f));
  edit.sizeDelta(size);
  edit.anchoredPosition(Vector2(x, 0.0f));
}

// Lets SetTabLayout leave no room in the bar for a button that AddRemoveButtons has hidden.
bool Shown(const engine::Button* button) {
  return button != nullptr && button->sceneObject()->activeSelf() && button->enabled();
}
}  // namespace

std::shared_ptr<OptionData> MultiPageElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  // The record is made when the entry is chosen, so choosing it twice adds two separate
  // containers.
  return std::make_shared<OptionData>("Multi Page Container", nullptr, [into, where] {
    if (into)
      ResourceElementBaseExtensions::AddAsChildElement(
          into.get(), std::make_shared<MultiPageElementData>(), where.get());
  });
}

// Null until Draw has found the page content.
engine::Transform* MultiPageElementView::contentNode() const {
  return pageContent ? pageContent->transform() : nullptr;
}

void MultiPageElementView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  if (engine::Transform* node = transform()->Find(pageContentRoute)) {
    pageContent = node->sceneObject()->GetComponent<engine::CanvasGroup>();
    if (!pageContent) pageContent = node->sceneObject()->AddComponent<engine::CanvasGroup>();
  }
  contentParent = contentNode();
  tabButtonsParent = transform()->Find(tabButtonsParentRoute);
  // The click handlers hold this reference and test it, so a click does nothing once the view is
  // gone.
  engine::Ref<MultiPageElementView> self(this);
  addPageButton = ButtonAt(tabButtonsParent.get(), addPageButtonRoute);
  if (addPageButton)
    addPageButton->onClick.AddListener(this, engine::Delegate<>([self] {
                                         if (self) self->AddPage();
                                       }));
  deletePageButton = ButtonAt(tabButtonsParent.get(), deletePageButtonRoute);
  if (deletePageButton)
    deletePageButton->onClick.AddListener(this, engine::Delegate<>([self] {
                                            if (self) self->DeletePage();
                                          }));
  AddPage();
  // The first tab is put off silently so that switching it on below is a real change of value and
  // reaches SelectPage(1) once the children exist.
  if (!tabButtons.empty() && tabButtons[0] && tabButtons[0]->toggle())
    tabButtons[0]->toggle()->SetIsOnWithoutNotify(false);
  SetUpEditorDropdown();
  if (editorDropdown) editorDropdown->transform()->SetAsFirstSibling();
  // The children are drawn at once, so page 1 is selected as soon as the drawing ends.
  for (const auto& child : data->children())
    child->Draw(contentNode(), true);
  // Goes through the tab's OnToggle to SelectPage(1), which moves currentPage from -1 to 1.
  if (!tabButtons.empty() && tabButtons[0] && tabButtons[0]->toggle())
    tabButtons[0]->toggle()->isOn(true);
  SetActiveChildrenDirtyRecursively();
}

void MultiPageElementView::AddPage() {
  if (!tabButtonsParent) return;
  engine::SceneObject* made =
      ContainerTemplates::Instantiate(ContainerTemplates::kMultiPageTab, tabButtonsParent.get());
  if (made == nullptr) return;
  auto* tab = made->GetComponent<MultiPageElementTabButton>();
  if (tab == nullptr) tab = made->AddComponent<MultiPageElementTabButton>();
  engine::SceneObject* bar = tabButtonsParent->sceneObject();
  // The group sits on the bar itself: the first tab creates it if needed and later tabs find the
  // same one, which ties them together.
  auto* group = bar->GetComponent<engine::ToggleGroup>();
  if (group == nullptr) group = bar->AddComponent<engine::ToggleGroup>();
  // The number is taken before the tab joins the list: with two tabs present the new one becomes
  // page 3.
  tab->Initialize(static_cast<int>(tabButtons.size()) + 1, this, group);
  tabButtons.emplace_back(tab);
  // Visibility is settled before the layout, because SetTabLayout skips hidden buttons and would
  // otherwise place them by their old state.
  AddRemoveButtons();
  SetTabLayout();
}

void MultiPageElementView::DeletePage() {
  // One page always stays, so the lookup of the tab before the last is within range.
  if (tabButtons.size() <= 1) return;
  MultiPageElementTabButton* last = tabButtons.back().get();
  // When the last tab is the one shown, its neighbour is switched on while both are still in the
  // list. With page 3 of 3 shown, tab 2 goes on and calls SelectPage(2), so currentPage does not
  // go on naming the removed page.
  if (last && last->toggle() && last->toggle()->isOn()) {
    MultiPageElementTabButton* before = tabButtons[tabButtons.size() - 2].get();
    if (before && before->toggle()) before->toggle()->isOn(true);
  }
  if (last) {
    // Taken out of the group first, so the group no longer counts a tab that is about to be
    // destroyed.
    if (last->toggle()) last->toggle()->group(nullptr);
    engine::Object::Destroy(last->sceneObject());
  }
  // Popped even when the reference is empty, so the page count still drops by one and the next
  // AddPage reuses the number.
  tabButtons.pop_back();
  AddRemoveButtons();
  SetTabLayout();
}

void MultiPageElementView::SelectPage(int page) {
  // Set before the inputs are told, because the record's AnswerPageSuffix reads the page from
  // here.
  currentPage = page;
  auto& tweens = engine::TweenManager::Instance();
  // A fade still running is ended first, or two tweens would write the same alpha. The value -1
  // means that no fade is held.
  if (pageContentTween != -1) tweens.End(pageContentTween, false);
  pageContentTween = -1;
  if (pageContent) {
    // Hidden at once, since the fade waits 0.2 seconds before it starts; the content is fully
    // visible after 1.7 seconds.
    pageContent->alpha(0.0f);
    engine::Ref<engine::CanvasGroup> target(pageContent);
    engine::Ref<MultiPageElementView> self(this);
    engine::TweenSpec<float> fade;
    fade.from = 0.0f;
    fade.to = 1.0f;
    fade.duration = 1.5f;
    fade.delay = 0.2f;
    fade.ease = engine::Ease::OutQuint;
    // Unscaled time keeps a paused or slowed time scale from leaving the content invisible.
    fade.unscaledTime = true;
    fade.owner = this;
    fade.onUpdate = [target](float value) {
      if (target) target->alpha(value);
    };
    // Forgets the finished tween, so the next page change does not try to end it again.
    fade.onComplete = [self] {
      if (self) self->pageContentTween = -1;
    };
    pageContentTween = tweens.Start(std::move(fade));
  }
  if (!data) return;
  // A copy: a page change may redraw inputs, and a child added or removed meanwhile drops
  // the record's list of assessables.
  const std::vector<std::shared_ptr<IAssessable>> assessables = data->GetChildAssesables(true);
  for (const auto& assessable : assessables) {
    // Assessables that are not inputs are passed over.
    if (auto* input = dynamic_cast<InputElementData*>(assessable.get())) input->ChangePage();
  }
}

// The upper limit is kept here: the add button disappears at the eighth tab and returns when one
// is deleted. The delete button needs at least two tabs.
void MultiPageElementView::AddRemoveButtons() {
  if (addPageButton)
    addPageButton->sceneObject()->SetActive(static_cast<int>(tabButtons.size()) < kMaxPages);
  if (deletePageButton) deletePageButton->sceneObject()->SetActive(tabButtons.size() > 1);
}

// Walks x from left to right. Tabs 70 and 98 wide start at 0 and 72, which leaves x at 172; the
// delete button then goes to 172 and the add button to 197. With a single tab of 70 the delete
// button is hidden and the add button moves up to 72.
void MultiPageElementView::SetTabLayout() {
  float x = 0.0f;
  for (const auto& tab : tabButtons) {
    if (!tab) continue;
    const float width = tab->preferredWidth();
    PlaceTopLeft(dynamic_cast<RectTransform*>(tab->transform()), x, Vector2(width, kTabHeight));
    x += width + kTabGap;
  }
  for (engine::Button* button : {deletePageButton.get(), addPageButton.get()}) {
    if (!Shown(button)) continue;
    PlaceTopLeft(dynamic_cast<RectTransform*>(button->transform()), x,
                 Vector2(kPageButtonWidth, kTabHeight));
    x += kPageButtonWidth;
  }
}

void MultiPageElementView::SetPageLabels() {
  auto* record = dynamic_cast<MultiPageElementData*>(data.get());
  const std::string prefix = record ? record->pagePrefix() : std::string();
  for (const auto& tab : tabButtons) {
    if (tab) tab->SetPageLabel(prefix);
  }
  // A new prefix changes the widths of the tabs, so the whole bar is placed again.
  SetTabLayout();
}

void MultiPageElementView::OnAdminEditMode(bool on) {
  // The button is made once and kept for later switches, so entering edit mode again does not add
  // a second one.
  if (on && !addChildElementButton) {
    engine::Ref<MultiPageElementView> self(this);
    SetUpAddChildElementButton(engine::Delegate<>([self] {
                                 if (self)
                                   WindowKinds::ShowAddChildList(*self, self->contentNode(),
                                                                 WindowKinds::ClipboardChildren(),
                                                                 false);
                               }),
                               "Add Element To Page", contentNode());
  }
  UIView::OnAdminEditMode(on);
  SetDirty();
}

OptionDataList MultiPageElementView::EditorOptions() {
  OptionDataList list;
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  engine::Ref<MultiPageElementView> self(this);
  list.options.push_back(
      UIViewEditOptions::AddChildElementEditorOptionData(engine::Delegate<>([self] {
        if (self)
          WindowKinds::ShowAddChildList(*self, self->contentNode(),
                                        WindowKinds::ClipboardChildren(), false);
      })));
  list.options.push_back(std::make_shared<OptionData>(
      "Edit Page Prefix", FontAwesomeSolidHelper::GetIcon("pen_square"), [self] {
        auto* record = self ? dynamic_cast<MultiPageElementData*>(self->data.get()) : nullptr;
        if (record == nullptr) return;
        // The prompt keeps the record weakly and does not hold the view. A prefix saved after the
        // view is gone is still stored if the record lives, and nothing happens if it does not.
        std::weak_ptr<UIData> held = self->data;
        DialogManager::ShowPrompt(
            "Prefix Text", engine::Delegate<std::string>([held](std::string text) {
              if (auto r = std::dynamic_pointer_cast<MultiPageElementData>(held.lock()))
                r->pagePrefix(text);
            }),
            record->pagePrefix(), "Save", "Edit Page Prefix",
            FontAwesomeSolidHelper::GetIcon("pen_square"), engine::Delegate<>([held] {
              // An empty prefix reads the same as an absent one, so the tabs go back to bare
              // numbers.
              if (auto r = std::dynamic_pointer_cast<MultiPageElementData>(held.lock()))
                r->pagePrefix("");
            }),
            "Remove Prefix");
      }));
  list.options.push_back(UIViewEditOptions::DeleteEditorOptionData(*this));
  return list;
}

// Handles the tab bar and the width of the rows; SetLayoutVertical later gives the rows their tops
// and heights.
void MultiPageElementView::SetLayoutHorizontal() {
  UIView::SetLayoutHorizontal();
  SetTabLayout();
  std::vector<RectTransform*> rows;
  for (UIView* child : activeChildren())
    rows.push_back(child->rectTransform());
  rows.push_back(AddButtonRect());
  for (RectTransform* rect : rows)
    ContainerLayout::SpanTop(rect);
}

// Children with minimum heights 50 and 30 give 40 + 52 + 32 = 124, and 156 in edit mode, where the
// extra 32 makes room for the add button of 30.
void MultiPageElementView::CalculateLayoutInputVertical() {
  float height = 40.0f;
  for (UIView* child : activeChildren())
    height += child->minHeight() + verticalSpacing;
  if (AdminEditMode()) height += 32.0f;
  minHeight(height);
}

// Stacks the rows with the same heights and spacing that CalculateLayoutInputVertical adds up;
// changing one without the other would make the rows and the reserved height disagree. For
// children of 50 and 30 the tops are 0 and 52, and the add button lands at 84.
void MultiPageElementView::SetLayoutVertical() {
  float y = 0.0f;
  for (UIView* child : activeChildren()) {
    PlacementEdit(child->rectTransform()).InsetAndSizeFromTop(y, child->minHeight());
    y += child->minHeight() + verticalSpacing;
  }
  if (RectTransform* button = AddButtonRect()) PlacementEdit(button).InsetAndSizeFromTop(y, 30.0f);
}

// Null until edit mode has made the button, so callers have to allow for a missing row.
RectTransform* MultiPageElementView::AddButtonRect() const {
  return addChildElementButton ? dynamic_cast<RectTransform*>(addChildElementButton->transform())
                               : nullptr;
}

void MultiPageElementView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(pageContent);
  remap(tabButtonsParent);
  // Taken by reference, so the stored tab references are remapped and not copies of them.
  for (auto& tab : tabButtons)
    remap(tab);
  remap(addPageButton);
  remap(deletePageButton);
}

}  // namespace Quorvanta::UI::ResourceUI
