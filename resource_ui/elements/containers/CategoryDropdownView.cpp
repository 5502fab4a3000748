/*
 * Builds and runs a header button whose list picks one of several pages. Draw finds the button,
 * text and list panel by route, draws the child pages beside the dropdown, makes their rows and
 * selects the first page not hidden. A click opens the list through Show(true); SelectPage stores
 * currentPage and calls Show(false), which brings that page back. currentPage survives opening, so
 * closing without a choice restores the earlier page. Rows are made from drawn children, hence
 * UpdateDropdownOptions has to follow the drawing of new pages.
 */
#include "resource_ui/elements/containers/CategoryDropdownView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/containers/CategoryDropdownData.h"
#include "resource_ui/elements/containers/CategoryDropdownPageOption.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/containers/ContainerLayout.h"
#include "resource_ui/elements/containers/ContainerTemplates.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/shell/WindowBlocker.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(CategoryDropdownView) {
  engine::RegisterClass<CategoryDropdownView>("Quorvanta.UI.ResourceUI.CategoryDropdownView",
                                              kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// Gives null when `under` is null, the route leads nowhere or the node lacks the component, so
// callers test one pointer.
template <class T>
T* Part(engine::Transform* under, const char* route) {
  engine::Transform* node = under ? under->Find(route) : nullptr;
  return node ? node->sceneObject()->GetComponent<T>() : nullptr;
}

// Keeps a component the template already carries: BuildCategoryDropdown gives the list panel a
// CanvasGroup but no Canvas, so Draw finds the first and adds the second.
template <class T>
T* GetOrAdd(engine::SceneObject* object) {
  auto* found = object->GetComponent<T>();
  return found ? found : object->AddComponent<T>();
}

std::shared_ptr<OptionData> Entry(const std::string& text, const char* icon,
                                  std::function<void()> action) {
  return std::make_shared<OptionData>(text, icon ? FontAwesomeSolidHelper::GetIcon(icon) : nullptr,
                                      std::move(action));
}
}  // namespace

std::shared_ptr<OptionData> CategoryDropdownView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  // The entry holds Refs, not raw pointers, because it may be chosen after the parent view is
  // gone; it then does nothing.
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return std::make_shared<OptionData>("Category/Dropdown", nullptr, [into, where] {
    if (into)
      ResourceElementBaseExtensions::AddAsChildElement(
          into.get(), std::make_shared<CategoryDropdownData>(), where.get());
  });
}

std::vector<CategoryPageView*> CategoryDropdownView::LivePages() const {
  std::vector<CategoryPageView*> pages;
  for (const auto& held : categoryPages) {
    if (held) pages.push_back(held.get());
  }
  return pages;
}

void CategoryDropdownView::Draw(std::shared_ptr<UIData> record) {
  WindowElementView::Draw(std::move(record));
  engine::Transform* content = contentParent ? contentParent.get() : transform();
  categoryDropdown = Part<engine::Button>(content, categoryDropdownButtonRoute);
  // Without the header button the draw stops here, with no page drawn and no row made.
  // OnAdminEditMode and the layout methods test the same reference.
  if (!categoryDropdown) return;
  engine::Transform* button = categoryDropdown->transform();
  headerText = Part<engine::Text>(button, headerTextRoute);
  if (headerText) headerText->text(kLoadingText);
  if (engine::Transform* list = button->Find(dropdownRoute)) {
    dropdownRectTransform = dynamic_cast<RectTransform*>(list);
    dropdownCanvas = GetOrAdd<engine::Canvas>(list->sceneObject());
    dropdownCanvasGroup = GetOrAdd<engine::CanvasGroup>(list->sceneObject());
    // The list starts closed and must not take clicks while transparent; Show turns both flags on
    // when it opens.
    dropdownCanvasGroup->interactable(false);
    dropdownCanvasGroup->blocksRaycasts(false);
    dropdownScrollRect = Part<engine::ScrollRect>(list, dropdownScrollRectRoute);
  }
  // The pages are drawn beside the dropdown, in the container that holds it.
  engine::Transform* container = transform()->parent();
  // Each page registers with this view during its draw and is hidden by that, so none is visible
  // until a row is selected below.
  for (const auto& child : data->children())
    child->Draw(container, true);
  UpdateDropdownOptions();
  engine::Ref<CategoryDropdownView> self(this);
  categoryDropdown->onClick.AddListener(this, engine::Delegate<>([self] {
                                          if (self) self->Show(true);
                                        }));
  // With the first page hidden and the second not, the second is selected. If all are hidden, none
  // is selected and the header keeps kLoadingText.
  for (const auto& row : pageOptions) {
    if (row && row->page && !row->page->data->hidden()) {
      row->SelectPage();
      break;
    }
  }
  button->SetAsLastSibling();
}

// Can be run repeatedly: pages that have a row are skipped, missing rows are appended and the
// active rows are placed anew. Rows of removed pages are dropped by RemoveCategoryPage, not here.
void CategoryDropdownView::UpdateDropdownOptions() {
  if (!data) return;
  engine::Transform* into = nullptr;
  if (dropdownScrollRect)
    into = dropdownScrollRect->content()
               ? static_cast<engine::Transform*>(dropdownScrollRect->content())
               : dropdownScrollRect->transform();
  if (into == nullptr) return;
  for (const auto& child : data->children()) {
    // The cast gives null for a child that is not a page and for one that has no view yet.
    auto* page = dynamic_cast<CategoryPageView*>(child->resourceElement.get());
    if (page == nullptr || OptionOf(page) != nullptr) continue;
    engine::SceneObject* made =
        ContainerTemplates::Instantiate(ContainerTemplates::kCategoryPageOption, into);
    if (made == nullptr) continue;
    auto* row = made->AddComponent<CategoryDropdownPageOption>();
    row->Initialize(page, this);
    pageOptions.emplace_back(row);
  }
  // Rows stacked in list order, 45 apart.
  float y = 0.0f;
  for (const auto& row : pageOptions) {
    // An inactive row takes no space: of three rows with the middle one inactive, the others sit
    // at 0 and 45.
    if (!row || !row->sceneObject()->activeSelf()) continue;
    PlacementEdit edit(row->rectTransform());
    ContainerLayout::SpanTop(edit);
    edit.InsetAndSizeFromTop(y, kRowHeight);
    y += kRowHeight;
  }
}

CategoryDropdownPageOption* CategoryDropdownView::OptionOf(const CategoryPageView* page) const {
  for (const auto& row : pageOptions) {
    if (row && row->page.get() == page) return row.get();
  }
  return nullptr;
}

void CategoryDropdownView::RemoveCategoryPage(CategoryPageView* page) {
  CategoryView::RemoveCategoryPage(page);
  for (auto& row : pageOptions) {
    if (row && row->page.get() == page) engine::Object::Destroy(row->sceneObject());
  }
  // Tests for an empty reference as well as for the page, so the row leaves the list whether or
  // not Destroy has already emptied its reference.
  std::erase_if(pageOptions, [page](const auto& row) { return !row || row->page.get() == page; });
  // Otherwise the next close would try to show a page that is going away.
  if (currentPage.get() == page) currentPage = nullptr;
}

// Both directions fade the list, but height and position are animated on opening alone; a closing
// list fades at the size it has. Repeating the present state is allowed, and OnAdminEditMode uses
// that as a refresh.
void CategoryDropdownView::Show(bool open) {
  show = open;
  auto& tweens = engine::TweenManager::Instance();
  if (dropdownCanvasGroup) {
    // A running fade is ended first so that two tweens don't write the alpha together. The new one
    // starts from the current alpha: at 0.6, a close fades from 0.6 to 0.
    if (fadeTween_ != -1) tweens.End(fadeTween_, false);
    engine::Ref<engine::CanvasGroup> group(dropdownCanvasGroup);
    engine::TweenSpec<float> fade;
    fade.from = dropdownCanvasGroup->alpha();
    fade.to = open ? 1.0f : 0.0f;
    fade.duration = 0.2f;
    fade.ease = engine::Ease::OutQuint;
    fade.unscaledTime = true;
    fade.owner = this;
    fade.onUpdate = [group](float value) {
      if (group) group->alpha(value);
    };
    fadeTween_ = tweens.Start(std::move(fade));
    dropdownCanvasGroup->interactable(open);
    dropdownCanvasGroup->blocksRaycasts(open);
  }
  if (open && dropdownRectTransform) {
    if (heightTween_ != -1) tweens.End(heightTween_, false);
    if (offsetTween_ != -1) tweens.End(offsetTween_, false);
    engine::Ref<RectTransform> panel(dropdownRectTransform);
    engine::TweenSpec<float> grow;
    grow.from = 0.0f;
    // Three counted pages give 3 * 45 + 5 = 140 units if the window has room. The count reads page
    // data, so it does not depend on the row refresh further down.
    grow.to = CalculateDropdownHeight();
    grow.duration = 0.3f;
    grow.ease = engine::Ease::OutQuint;
    grow.unscaledTime = true;
    grow.owner = this;
    grow.onUpdate = [panel](float value) {
      if (panel) PlacementEdit(panel.get()).SizeWithAnchors(1, value);
    };
    heightTween_ = tweens.Start(std::move(grow));
    // The panel rises from 20 to 5 units below its anchor, and OutBack carries it a little past -5
    // before it settles. x is left as it is.
    engine::TweenSpec<float> drop;
    drop.from = -20.0f;
    drop.to = -5.0f;
    drop.duration = 0.5f;
    drop.ease = engine::Ease::OutBack;
    drop.unscaledTime = true;
    drop.owner = this;
    drop.onUpdate = [panel](float value) {
      if (!panel) return;
      PlacementEdit edit(panel.get());
      edit.anchoredPosition(Vector2(edit.anchoredPosition().x, value));
    };
    offsetTween_ = tweens.Start(std::move(drop));
  }
  auto* window = GetComponentInParent<ResourceWindowView>(true);
  if (open) {
    engine::Ref<CategoryDropdownView> self(this);
    WindowExtensions::ShowBlocker(window, engine::Delegate<>([self] {
                                    if (self) self->Show(false);
                                  }),
                                  true);
    // Rows are refreshed before they are stacked, because UpdateDropdownOptions leaves out
    // inactive ones and a page's hidden state may have changed since the last opening.
    for (const auto& row : pageOptions) {
      if (row) row->Show();
    }
    UpdateDropdownOptions();
    ShowCategoryPage(nullptr);
    if (headerText) headerText->text("");
    if (dropdownCanvas) {
      // The search starts at the list's parent, since the list's own Canvas would be found first.
      // The list then sorts one above the canvas around it, for example 5 over 4, or at 1 if there
      // is none.
      engine::Canvas* around = dropdownCanvas->transform()->parent()
                                   ? dropdownCanvas->transform()
                                         ->parent()
                                         ->sceneObject()
                                         ->GetComponentInParent<engine::Canvas>(true)
                                   : nullptr;
      dropdownCanvas->overrideSorting(true);
      dropdownCanvas->sortingOrder((around ? around->sortingOrder() : 0) + 1);
    }
  } else {
    WindowExtensions::HideBlocker(window);
    // With no current page, as after its removal, no page is shown and the header text is left
    // alone.
    if (currentPage) {
      ShowCategoryPage(currentPage.get());
      if (headerText && currentPage->data) headerText->text(currentPage->data->label());
    }
    if (dropdownCanvas) dropdownCanvas->overrideSorting(false);
  }
}

// Edit mode counts hidden pages too. No counted page wants 5 and gets 50; three want 140, which a
// 200-unit window cuts to 200 - 80 = 120. Without a window the wanted height stands.
float CategoryDropdownView::CalculateDropdownHeight() const {
  const bool edit = AdminEditMode();
  int rows = 0;
  for (const auto& row : pageOptions) {
    if (row && row->page && row->page->data && (edit || !row->page->data->hidden())) ++rows;
  }
  const float wanted = static_cast<float>(rows) * kRowHeight + 5.0f;
  if (wanted < 50.0f) return 50.0f;
  const auto* window = GetComponentInParent<ResourceWindowView>(true);
  const RectTransform* rect = window ? window->rectTransform() : nullptr;
  if (rect != nullptr) {
    // A window under 80 units high leaves no room for the list at all.
    const float room = std::max(rect->rect().height - 80.0f, 0.0f);
    if (wanted > room) return room;
  }
  return wanted;
}

// currentPage has to be set before Show(false), which reads it to pick the page and the header
// text. The layout is marked dirty because the minimum height depends on the chosen page.
void CategoryDropdownView::SelectPage(CategoryPageView* page) {
  currentPage = page;
  Show(false);
  SetDirty();
  SetUIViewGroupDirty();
}

// Replays the present state instead of toggling it: an open list gets its rows and height worked
// out again, since the mode decides whether hidden pages count.
void CategoryDropdownView::OnAdminEditMode(bool on) {
  WindowElementView::OnAdminEditMode(on);
  if (categoryDropdown) Show(show);
}

OptionDataList CategoryDropdownView::EditorOptions() {
  OptionDataList list;
  engine::Ref<CategoryDropdownView> self(this);
  // The page has been added by the time the callback runs, so the update finds it and appends its
  // row.
  list.options.push_back(
      CategoryPageView::AddAsChildElementOption(this, engine::Delegate<>([self] {
                                                  if (self) self->UpdateDropdownOptions();
                                                })));
  list.options.push_back(Entry("Set Category Page Labels", nullptr, [self] {
    if (self) self->ShowLabelsPrompt();
  }));
  list.options.push_back(Entry("Show/Hide Pages", "eye_slash", [self] {
    if (self) self->ShowHidePagesDialog();
  }));
  OptionDataList base = WindowElementView::EditorOptions();
  for (auto& option : base.options)
    list.options.push_back(option);
  return list;
}

void CategoryDropdownView::ShowLabelsPrompt() {
  if (!data) return;
  DialogPrompt::Fields fields;
  std::vector<std::weak_ptr<UIData>> pages;
  // Shared, because the callbacks can run after this method has returned. It starts with the
  // present labels, so an untouched field saves its old text.
  auto typed = std::make_shared<std::vector<std::string>>();
  for (const auto& child : data->children()) {
    if (!std::dynamic_pointer_cast<CategoryPageData>(child)) continue;
    // Counts pages, not children: among page, other, page the last one gets 1. An index stays
    // valid while the vector grows, where a pointer into it could dangle.
    const size_t at = typed->size();
    typed->push_back(child->label());
    fields.push_back(std::make_shared<DialogPromptTextField>(
        "Page Label",
        engine::Delegate<std::string>([typed, at](std::string text) { (*typed)[at] = text; }),
        child->label()));
    pages.push_back(child);
  }
  engine::Ref<CategoryDropdownView> self(this);
  DialogManager::ShowPrompt(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([self, pages, typed](DialogPrompt::Answers) {
        for (size_t i = 0; i < pages.size(); ++i) {
          // A page deleted while the prompt was open is skipped, and the indices of the others
          // still match their texts.
          if (auto page = pages[i].lock()) {
            page->label((*typed)[i]);
            if (page->resourceElement) page->resourceElement->SetLabel();
          }
        }
        if (self) self->UpdateDropdownOptions();
      }),
      "Save Category Page Labels", "Set Category Page Labels", nullptr, {}, "Cancel");
}

void CategoryDropdownView::ShowHidePagesDialog() {
  if (!data) return;
  DialogManager::Texts labels;
  auto ticks = std::make_shared<std::vector<bool>>();
  std::vector<std::weak_ptr<UIData>> pages;
  for (const auto& child : data->children()) {
    if (!std::dynamic_pointer_cast<CategoryPageData>(child)) continue;
    labels.push_back(child->label());
    // A tick means shown, the reverse of the stored flag, so the value is inverted here and again
    // on saving: {true, false} hides the second page.
    ticks->push_back(!child->hidden());
    pages.push_back(child);
  }
  engine::Ref<CategoryDropdownView> self(this);
  DialogManager::ShowCheckboxList(
      labels, engine::Delegate<DialogManager::Flags>([self, pages](DialogManager::Flags ticked) {
        for (size_t i = 0; ticked && i < ticked->size() && i < pages.size(); ++i) {
          if (auto page = pages[i].lock()) page->hidden(!(*ticked)[i]);
        }
        if (self) self->UpdateDropdownOptions();
      }),
      "Save", "Show/Hide Pages", FontAwesomeSolidHelper::GetIcon("eye_slash"), {}, "Cancel", ticks);
}

void CategoryDropdownView::MoveChild(UIView& child, int newIndex) {
  UIViewEditOptions::MoveChild(*this, child, newIndex);
  if (auto* page = dynamic_cast<CategoryPageView*>(&child)) {
    if (CategoryDropdownPageOption* row = OptionOf(page)) {
      row->transform()->SetSiblingIndex(newIndex);
      auto at = std::find_if(pageOptions.begin(), pageOptions.end(),
                             [row](const auto& held) { return held.get() == row; });
      // Copied before erase invalidates the iterator. The target is clamped to the shortened list:
      // moving A to 2 in A, B, C leaves B, C and inserts at 2, giving B, C, A; -1 becomes 0 and 9
      // becomes 2.
      engine::Ref<CategoryDropdownPageOption> moved = *at;
      pageOptions.erase(at);
      const size_t to =
          std::min<size_t>(static_cast<size_t>(std::max(newIndex, 0)), pageOptions.size());
      pageOptions.insert(pageOptions.begin() + static_cast<std::ptrdiff_t>(to), moved);
      // Row positions follow the order of pageOptions, so the rows are stacked again.
      UpdateDropdownOptions();
    }
  }
}

std::vector<UIView*> CategoryDropdownView::ActivePages() const {
  std::vector<UIView*> pages;
  for (UIView* child : activeChildren()) {
    if (dynamic_cast<CategoryPageView*>(child)) pages.push_back(child);
  }
  return pages;
}

void CategoryDropdownView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  if (categoryDropdown)
    ContainerLayout::SpanTop(dynamic_cast<RectTransform*>(categoryDropdown->transform()));
  for (UIView* page : ActivePages())
    ContainerLayout::SpanTop(page->rectTransform());
}

// A 200-unit page gives 240, no page gives 40. currentPage stays set while the list is open, so
// the space is kept although the page is hidden then.
void CategoryDropdownView::CalculateLayoutInputVertical() {
  minHeight(kHeaderHeight + (currentPage ? currentPage->minHeight() : 0.0f));
}

void CategoryDropdownView::SetLayoutVertical() {
  WindowElementView::SetLayoutVertical();
  if (categoryDropdown)
    PlacementEdit(dynamic_cast<RectTransform*>(categoryDropdown->transform()))
        .InsetAndSizeFromTop(0.0f, kHeaderHeight);
  for (UIView* page : ActivePages())
    PlacementEdit(page->rectTransform()).InsetAndSizeFromTop(kHeaderHeight, page->minHeight());
  if (editorDropdown) {
    PlacementEdit edit(dynamic_cast<RectTransform*>(editorDropdown->transform()));
    edit.anchorMin(Vector2(0.0f, 1.0f));
    edit.anchorMax(Vector2(0.0f, 1.0f));
    edit.pivot(Vector2(0.0f, 1.0f));
    edit.anchoredPosition(Vector2(0.0f, 0.0f));
    edit.sizeDelta(Vector2(20.0f, 40.0f));
  }
}

// The base call covers categoryPages; a Ref field added to this class has to be listed here too.
void CategoryDropdownView::RemapRefs(const engine::RefRemap& remap) {
  CategoryView::RemapRefs(remap);
  remap(categoryDropdown);
  remap(headerText);
  remap(dropdownRectTransform);
  remap(dropdownCanvas);
  remap(dropdownCanvasGroup);
  remap(dropdownScrollRect);
  for (auto& row : pageOptions)
    remap(row);
  remap(currentPage);
}

}  // namespace Quorvanta::UI::ResourceUI
