/*
 * Builds and runs a drop-down list whose button opens an animated popup of option rows. Initialize
 * looks the child objects up by path and wires the open and close buttons, so it has to run before
 * SetDropdownOptions, which clones one row per option from the template row. Show lays the popup
 * out, fits it to the screen, then starts tweens whose ids are kept so that the next Show or a
 * disable can end them. A clicked row reports its untranslated answer to its callback, then closes
 * the popup and puts its translated label on the control.
 */
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"

#include <algorithm>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(QuorvantaDropdown) {
  engine::RegisterClass<QuorvantaDropdown>("Quorvanta.UI.ResourceUI.QuorvantaDropdown",
                                           kSystemModule, registry);
  engine::RegisterClass<QuorvantaDropdown::DropdownOptionView>(
      "Quorvanta.UI.ResourceUI.QuorvantaDropdown+DropdownOptionView", kSystemModule, registry);
}

namespace {

using engine::RectTransform;
using engine::Vector2;
using RectTransformExtension::GetProperSize;

// Yields null when the root, the path or the component is missing, so callers test the result
// instead of relying on a complete hierarchy.
template <class T>
T* Part(engine::Transform* root, const char* path) {
  engine::Transform* found = root ? root->Find(path) : nullptr;
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

std::string Translate(std::string_view key) {
  return Globalization::GlobalizationController::Instance()->GetTranslation(key);
}

// Stretches a rectangle across the top of its parent.
void StretchTop(RectTransform* rect) {
  if (rect == nullptr) return;
  rect->anchorMin({0.0f, 1.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->pivot({0.5f, 1.0f});
  // Zero x offsets on both sides make the width follow the parent. The y offsets are written back
  // as read, leaving the height to the vertical pass.
  rect->offsetMin({0.0f, rect->offsetMin().y});
  rect->offsetMax({0.0f, rect->offsetMax().y});
}

// Null for a null component as well as for one whose transform is not a RectTransform, which lets
// callers pass unset references straight in.
RectTransform* RectOf(const engine::Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

}  // namespace

// Members initialise in the order the class declares them, so `text` has to be declared before
// `answerText`; otherwise the translation would read a string that was already moved from. The
// untranslated text is kept because that is what `onSelect` receives.
QuorvantaDropdown::DropdownOption::DropdownOption(std::string text_, Select onSelect_)
    : text(Translate(text_)), answerText(std::move(text_)), onSelect(std::move(onSelect_)) {}

// Looks the label up by `id`, handing the raw text along to the lookup, while the answer stays the
// raw text whatever label is shown.
QuorvantaDropdown::DropdownOption::DropdownOption(std::string text_, std::string_view id,
                                                  Select onSelect_)
    : text(Globalization::GlobalizationController::Instance()->GetTranslation(id, text_, text_)),
      answerText(std::move(text_)),
      onSelect(std::move(onSelect_)) {}

// Repeated calls are harmless, since an existing template ends the call. The object names given
// here are the paths Initialize and the rows search for, so renaming one means changing both
// places.
void QuorvantaDropdown::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({160, 30});
    root.AddComponent<engine::Button>();
    CreateText(root.transform(), "Placeholder", "Select an option");
    CreateText(root.transform(), "Text", "");
    engine::SceneObject* content = CreateUIObject("Content", root.transform());
    content->AddComponent<engine::CanvasGroup>();
    content->AddComponent<engine::Canvas>();
    engine::ScrollRect* scroll = CreateScrollView(content->transform(), "Scroll View");
    RectTransformExtension::FillParent(RectOf(scroll));
    // The row sits inside the scroll content because its clones are later added under the
    // template's own parent.
    engine::SceneObject* row = CreateUIObject("Option Template", scroll->content());
    row->AddComponent<engine::Button>();
    engine::SceneObject* background = CreateUIObject("Background", row->transform());
    background->AddComponent<MaterialImage>();
    RectTransformExtension::FillParent(static_cast<RectTransform*>(background->transform()));
    CreateText(row->transform(), "Text", "");
    engine::SceneObject* header = CreateUIObject("Header", content->transform());
    CreateText(header->transform(), "Text", "");
    CreateButton(header->transform(), "Close", "X");
  });
}

// Passes on every object reference the control holds, including one per option row. A new
// reference field needs its own line here, or it is left out of the remapping.
void QuorvantaDropdown::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(dropdown);
  remap(placeholder);
  remap(text);
  remap(popupContent);
  remap(popupCanvas);
  remap(popupScrollRect);
  remap(dropdownOptionTemplate);
  for (auto& row : dropdownOptions)
    remap(row);
  remap(header);
  remap(headerText);
  remap(closeButton);
}

void QuorvantaDropdown::DropdownOptionView::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(button);
  remap(background);
  remap(text);
  remap(control);
}

RectTransform* QuorvantaDropdown::rectTransform() const {
  return RectOf(this);
}

RectTransform* QuorvantaDropdown::popupRect() const {
  return RectOf(popupContent.get());
}

// A supplied `onClick` or `onClose` replaces the built-in Show(true) or Hide rather than adding to
// it, so such a callback must open or close the popup itself.
void QuorvantaDropdown::Initialize(std::function<void()> onClick, std::function<void()> onClose) {
  engine::SceneObject* self = sceneObject();
  engine::Transform* root = transform();
  dropdown = self->GetComponent<engine::Button>();
  if (!dropdown) dropdown = self->AddComponent<engine::Button>();
  placeholder = Part<engine::Text>(root, "Placeholder");
  text = Part<engine::Text>(root, "Text");
  popupContent = Part<engine::CanvasGroup>(root, "Content");
  popupCanvas = Part<engine::Canvas>(root, "Content");
  popupScrollRect = Part<engine::ScrollRect>(root, "Content/Scroll View");
  if (popupScrollRect && popupScrollRect->content()) {
    if (engine::Transform* row = popupScrollRect->content()->Find("Option Template"))
      dropdownOptionTemplate = row->sceneObject();
  }
  header = Part<RectTransform>(root, "Content/Header");
  headerText = Part<engine::Text>(root, "Content/Header/Text");
  closeButton = Part<engine::Button>(root, "Content/Header/Close");
  // Popup and template row both start inactive: the popup waits for Show, and the template serves
  // only as a source for clones.
  if (popupContent) popupContent->sceneObject()->SetActive(false);
  if (dropdownOptionTemplate) dropdownOptionTemplate->SetActive(false);

  // The handlers hold a reference that they test before use, not a bare `this`.
  engine::Ref<QuorvantaDropdown> control(this);
  dropdown->onClick.AddListener(this, [control, onClick] {
    if (onClick)
      onClick();
    else if (control)
      control->Show(true);
  });
  if (closeButton) {
    closeButton->onClick.AddListener(this, [control, onClose] {
      if (onClose)
        onClose();
      else if (control)
        control->Hide();
    });
  }
}

// Replaces all rows. Without a template row no rows are made, but the layout and the text are
// still refreshed.
void QuorvantaDropdown::SetDropdownOptions(std::vector<DropdownOption> options) {
  for (auto& row : dropdownOptions) {
    if (row) engine::Object::Destroy(row->sceneObject());
  }
  dropdownOptions.clear();
  if (dropdownOptionTemplate) {
    engine::Transform* parent = dropdownOptionTemplate->transform()->parent();
    for (DropdownOption& option : options) {
      engine::SceneObject* made = engine::Instantiate(dropdownOptionTemplate.get(), parent, false);
      if (made == nullptr) continue;
      made->transform()->localScale({1.0f, 1.0f, 1.0f});
      auto* row = made->AddComponent<DropdownOptionView>();
      // The clone comes from an inactive template; the row's Initialize switches it on as its last
      // step.
      row->Initialize(std::move(option), this);
      dropdownOptions.emplace_back(row);
    }
  }
  SetLayoutHorizontal();
  SetLayoutVertical();
  // Puts the prompt back, so a choice shown from the previous options does not linger. No option
  // callback runs for this.
  SetText(Translate("Select an option"));
}

// Does nothing unless both text objects were found. The placeholder is refreshed afterwards
// because its visibility depends on whether the text is empty.
void QuorvantaDropdown::SetText(const std::string& value) {
  if (!text || !placeholder) return;
  text->text(value);
  SetPlaceholder();
}

void QuorvantaDropdown::SetPlaceholder() {
  if (!text || !placeholder) return;
  placeholder->text(Translate(placeholder->text()));
  placeholder->enabled(interactable() && text->text().empty());
}

bool QuorvantaDropdown::interactable() const {
  return dropdown && dropdown->interactable();
}

// Refreshes the placeholder too, since a control that takes no input hides it even when its text
// is empty.
void QuorvantaDropdown::interactable(bool value) {
  if (dropdown) dropdown->interactable(value);
  SetPlaceholder();
}

// The label's preferred width plus 40, or just 40 when the label is missing or inactive.
float QuorvantaDropdown::minWidth() const {
  if (text && text->sceneObject()->activeSelf()) return text->preferredWidth() + 40.0f;
  return 40.0f;
}

// Rows are counted from 0 in creation order. An index matching no row, such as -1, clears the
// highlight everywhere.
void QuorvantaDropdown::HighlightOption(int32_t index) {
  for (size_t i = 0; i < dropdownOptions.size(); ++i) {
    if (dropdownOptions[i]) dropdownOptions[i]->Highlight(static_cast<int32_t>(i) == index);
  }
}

// The popup is as wide as the control or its widest row, whichever is larger: a 160 wide control
// with a row label of 200 gives 220, as a row adds 20. The popup also returns to its anchor point
// here, undoing any earlier lift.
void QuorvantaDropdown::SetLayoutHorizontal() {
  RectTransform* popup = popupRect();
  float width = GetProperSize(rectTransform()).x;
  for (const auto& row : dropdownOptions) {
    if (row) width = std::max(width, row->width());
  }
  popupContentSize.x = width;
  if (popup) {
    popup->anchorMin(popupPivot);
    popup->anchorMax(popupPivot);
    popup->pivot(popupPivot);
    popup->anchoredPosition({0.0f, 0.0f});
    const float buttonWidth = dropdown ? GetProperSize(RectOf(dropdown.get())).x : 0.0f;
    popup->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::max(width, buttonWidth));
  }
  if (popupScrollRect) StretchTop(popupScrollRect->content());
  StretchTop(header.get());
  for (const auto& row : dropdownOptions) {
    if (row) StretchTop(RectOf(row.get()));
  }
}

// Stacks the rows from the top at the control's own height. Four rows of 30 sit at 0, 30, 60 and
// 90, giving content 120 high; the header adds another 30, so the popup's full height becomes 150.
void QuorvantaDropdown::SetLayoutVertical() {
  const float rowHeight = GetProperSize(rectTransform()).y;
  float total = 0.0f;
  for (const auto& row : dropdownOptions) {
    if (RectTransform* rect = RectOf(row.get())) {
      rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, total, rowHeight);
      total += rowHeight;
    }
  }
  // Sized before the header is added to `total`, because the header lies outside the scrolled
  // content.
  if (popupScrollRect && popupScrollRect->content())
    popupScrollRect->content()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
  if (header) {
    header->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0.0f, rowHeight);
    total += rowHeight;
  }
  if (RectTransform* scroll = RectOf(popupScrollRect.get()))
    scroll->offsetMax({scroll->offsetMax().x, -rowHeight});
  popupContentSize.y = total;
}

void QuorvantaDropdown::EndTweens() {
  auto& tweens = engine::TweenManager::Instance();
  for (int32_t id : activeTweens)
    tweens.End(id, false);
  activeTweens.clear();
}

void QuorvantaDropdown::OnDisable() {
  EndTweens();
}

// Ends running tweens first so that an opening and a closing animation do not drive the same popup
// together, then repeats the layout because `popupContentSize` is read right after it.
void QuorvantaDropdown::Show(bool show) {
  EndTweens();
  SetLayoutHorizontal();
  SetLayoutVertical();
  float height = popupContentSize.y;
  float lift = 0.0f;
  if (!engine::Application::isVR()) {
    const float limit = static_cast<float>(engine::Screen::height()) - kScreenMargin;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires.
    height = std::clamp(height, 0.0f, std::max(limit, 0.0f));
    const RectTransform* own = rectTransform();
    const float y = own ? own->position().y : 0.0f;
    // The test amounts to height > y. With the control at y 200 and a popup 350 high, the lift is
    // 150; a popup 180 high stays where it is.
    if (height + (limit - y) > limit) lift = height - y;
  }
  RectTransform* popup = popupRect();
  if (!popupContent || popup == nullptr) return;
  if (show) {
    popupContent->sceneObject()->SetActive(true);
    if (popupCanvas) {
      engine::Canvas* above = RectTransformExtension::GetParentCanvas(RectOf(popupCanvas.get()));
      // Sorting one above the parent canvas draws the popup over its surroundings: a parent order
      // of 3 gives 4.
      popupCanvas->overrideSorting(true);
      popupCanvas->sortingOrder((above ? above->sortingOrder() : 0) + 1);
    }
  }
  auto& tweens = engine::TweenManager::Instance();
  engine::Ref<RectTransform> rect(popup);
  engine::Ref<engine::CanvasGroup> group = popupContent;

  engine::TweenSpec<float> grow;
  // Opening grows from 0, while closing starts at the height reached so far, so a half-open popup
  // shrinks without a jump.
  grow.from = show ? 0.0f : popup->rect().height;
  grow.to = show ? height : 0.0f;
  grow.duration = show ? 1.0f : 0.5f;
  grow.ease = engine::Ease::OutQuint;
  grow.unscaledTime = true;
  grow.owner = this;
  grow.onUpdate = [rect](float value) {
    if (rect) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, value);
  };
  if (!show) {
    // The popup is deactivated only once it has shrunk, since doing so at the start would hide the
    // animation.
    grow.onComplete = [group] {
      if (group) group->sceneObject()->SetActive(false);
    };
  }
  activeTweens.push_back(tweens.Start(std::move(grow)));

  if (show) {
    engine::TweenSpec<float> rise;
    rise.from = 0.0f;
    rise.to = lift;
    rise.duration = 1.5f;
    rise.ease = engine::Ease::OutQuint;
    rise.unscaledTime = true;
    rise.owner = this;
    rise.onUpdate = [rect](float value) {
      if (rect) rect->anchoredPosition({rect->anchoredPosition().x, value});
    };
    activeTweens.push_back(tweens.Start(std::move(rise)));
  }

  engine::TweenSpec<float> fade;
  // Starts from the current alpha, so reversing midway causes no flash.
  fade.from = popupContent->alpha();
  fade.to = show ? 1.0f : 0.0f;
  fade.duration = show ? 1.0f : 0.5f;
  fade.ease = engine::Ease::OutQuint;
  fade.unscaledTime = true;
  fade.owner = this;
  fade.onUpdate = [group](float value) {
    if (group) group->alpha(value);
  };
  activeTweens.push_back(tweens.Start(std::move(fade)));

  // Takes effect at once, not at the end of the fade, so a closing popup no longer takes clicks.
  popupContent->blocksRaycasts(show);
  popupContent->interactable(show);
}

void QuorvantaDropdown::DropdownOptionView::Initialize(DropdownOption option_,
                                                       QuorvantaDropdown* control_) {
  engine::Transform* root = transform();
  button = sceneObject()->GetComponent<engine::Button>();
  background = Part<engine::Image>(root, "Background");
  text = Part<engine::Text>(root, "Text");
  option = std::move(option_);
  control = control_;
  if (text) text->text(option.text);
  if (button) {
    engine::Ref<DropdownOptionView> self(this);
    button->onClick.AddListener(this, [self] {
      if (self) self->Click();
    });
  }
  sceneObject()->SetActive(true);
}

// The callback runs first, so text it sets on this control is replaced by the row's label.
// `control` is tested after the callback, and without it only the callback runs.
void QuorvantaDropdown::DropdownOptionView::Click() {
  if (option.onSelect) option.onSelect(option.answerText);
  if (control) {
    control->Hide();
    control->SetText(option.text);
  }
}

void QuorvantaDropdown::DropdownOptionView::Highlight(bool on) {
  const StyleColor back = on ? StyleManager::highlight1() : StyleManager::background();
  // A themed background takes the style colour itself; a plain image gets just the resolved
  // colour.
  if (auto* themed = dynamic_cast<MaterialImage*>(background.get()))
    themed->UpdateStyleColor(back, true);
  else if (background)
    background->color(back.GetColor());
  if (text) text->color((on ? StyleManager::lightText() : StyleManager::darkText()).GetColor());
}

float QuorvantaDropdown::DropdownOptionView::width() const {
  return (text ? text->preferredWidth() : 0.0f) + 20.0f;
}

}  // namespace Quorvanta::UI::ResourceUI
