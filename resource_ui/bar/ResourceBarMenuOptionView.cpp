/*
 * Shows the entries of a bar menu, handles their clicks and keeps their colours and sizes up to
 * date. Draw finds the template's parts by path and then fills in the caption and icon.
 * IsCurrentOption is the refresh pass: it colours the entry, lays it out and goes on to its child
 * options, and the enclosing menu runs it before measuring its list. A section adds a foldout and
 * reports a height that depends on whether it is unfolded, while action-object and tool options do
 * their work on a click and then let the base class close the menu.
 */
#include "resource_ui/bar/ResourceBarMenuOptionView.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/ToolManager.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarMenuAuthoring.h"
#include "resource_ui/bar/ResourceBarMenuOptionData.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/ToolChoice.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/ImageData.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

// The text and button members are protected, so their pointers come from TextField() and
// ButtonField(). The three derived views register no fields of their own.
QV_REGISTER_TYPES(ResourceBarMenuOptionView) {
  engine::RegisterClass<ResourceBarMenuOptionView>(
      "Quorvanta.UI.ResourceUI.ResourceBarMenuOptionView", kSystemModule, registry)
      .Field("text", ResourceBarMenuOptionView::TextField())
      .NonPublic()
      .Field("button", ResourceBarMenuOptionView::ButtonField())
      .NonPublic();
  engine::RegisterClass<ResourceBarMenuSectionView>(
      "Quorvanta.UI.ResourceUI.ResourceBarMenuSectionView", kSystemModule, registry);
  engine::RegisterClass<ResourceBarMenuActionObjectOptionView>(
      "Quorvanta.UI.ResourceUI.ResourceBarMenuActionObjectOptionView", kSystemModule, registry);
  engine::RegisterClass<ResourceBarMenuToolOptionView>(
      "Quorvanta.UI.ResourceUI.ResourceBarMenuToolOptionView", kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;

void AddIconEntry(UIView& view, OptionDataList& list) {
  list.options.push_back(UIViewEditOptions::EditIconURLEditorOptionData(view));
}

// The edit handle's menu: every option kind can change its icon URL; a section also adds
// tool and action-object options into its foldout (sections do not nest).
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(typeid(ResourceBarMenuOptionView), &AddIconEntry);
  UIViewEditOptions::RegisterKindOptions(typeid(ResourceBarMenuActionObjectOptionView),
                                         &AddIconEntry);
  UIViewEditOptions::RegisterKindOptions(typeid(ResourceBarMenuToolOptionView), &AddIconEntry);
  UIViewEditOptions::RegisterKindOptions(
      typeid(ResourceBarMenuSectionView), [](UIView& view, OptionDataList& list) {
        // The cast relies on this entry being registered under the section's own typeid. The
        // callback holds a Ref instead of a bare pointer, because it may run after the view is
        // gone.
        engine::Ref<ResourceBarMenuSectionView> section(
            static_cast<ResourceBarMenuSectionView*>(&view));
        list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData([section] {
          if (!section) return;
          // A section that has not been drawn has no foldout yet, and null is passed on in its
          // place.
          engine::Transform* foldout =
              section->foldoutContainer ? section->foldoutContainer.get() : nullptr;
          ResourceBarMenuAuthoring::AddChildElement(section.get(), foldout, false);
        }));
        AddIconEntry(view, list);
      });
  return true;
}();

template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  // Gives null both for a path that is not found and for an object without the component, so
  // callers test the result once.
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

void SpanTop(RectTransform* rect) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  // Only the horizontal offsets are cleared; the vertical ones are kept, since SetLayoutVertical
  // places the rect afterwards.
  rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
  rect->offsetMax(Vector2(0.0f, rect->offsetMax().y));
}

// The active child views that are options.
std::vector<ResourceBarMenuOptionView*> ChildOptions(const UIView& view, bool activeOnly) {
  std::vector<ResourceBarMenuOptionView*> options;
  // With activeOnly false, inactive options are returned too: layout skips them, but the refresh
  // pass still reaches them.
  for (UIView* child : view.children()) {
    auto* option = dynamic_cast<ResourceBarMenuOptionView*>(child);
    if (option != nullptr && (!activeOnly || option->sceneObject()->activeSelf()))
      options.push_back(option);
  }
  return options;
}
}  // namespace

void ResourceBarMenuOptionView::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({290, kHeight});
    engine::SceneObject* back = CreateUIObject(backgroundRoute, root.transform());
    auto* backImage = back->AddComponent<MaterialImage>();
    root.AddComponent<engine::Button>()->targetGraphic(backImage);
    // The content is a strip pinned to the top, from 0 down to -60, not stretched over the root.
    // It therefore keeps its height when a section's root grows to make room for its foldout.
    engine::SceneObject* content = CreateUIObject(contentRoute, root.transform());
    auto* rect = static_cast<RectTransform*>(content->transform());
    rect->anchorMin(Vector2(0.0f, 1.0f));
    rect->anchorMax(Vector2(1.0f, 1.0f));
    rect->offsetMax(Vector2(0.0f, 0.0f));
    rect->offsetMin(Vector2(0.0f, -kHeight));
    CreateImage(content->transform(), "Image");
    CreateText(content->transform(), "Placeholder", "?");
    CreateText(content->transform(), "Text", "");
  });
}

void ResourceBarMenuOptionView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  const engine::SceneObject& root = *sceneObject();
  // The parts must be found before SetLabel and SetIcon at the end, which write to them and skip
  // whatever is null. A missing button is added, while other missing parts stay null.
  button = root.GetComponent<engine::Button>();
  if (!button) button = sceneObject()->AddComponent<engine::Button>();
  // The Ref lets the click handler notice that the view has been destroyed.
  engine::Ref<ResourceBarMenuOptionView> self(this);
  button->onClick.AddListener(this, [self] {
    if (self) self->OnClick();
  });
  background = Part<MaterialImage>(root, backgroundRoute);
  if (engine::Transform* found = root.transform()->Find(contentRoute))
    content = dynamic_cast<RectTransform*>(found);
  image = Part<engine::Image>(root, imageRoute);
  placeholder = Part<engine::Text>(root, placeholderRoute);
  text = Part<engine::Text>(root, textRoute);
  SetLabel();
  SetIcon();
}

void ResourceBarMenuOptionView::SetLabel() {
  UIView::SetLabel();
  // The record keeps the untranslated label; translation happens on each call, so calling this
  // again picks up a changed label.
  if (!text || !data) return;
  text->text(Globalization::GlobalizationController::Instance()->GetTranslation(data->label()));
}

void ResourceBarMenuOptionView::SetIcon() {
  // Clears the old picture first, so it does not linger until the callback delivers the new one.
  // The callback may come late, hence the Ref check before the view is touched.
  SetIcon(nullptr);
  if (!data) return;
  engine::Ref<ResourceBarMenuOptionView> self(this);
  data->GetIconImageData([self](std::shared_ptr<ImageData> icon) {
    if (self) self->SetIcon(std::move(icon));
  });
}

void ResourceBarMenuOptionView::SetIcon(std::shared_ptr<ImageData> icon) {
  // A sprite replaces the placeholder; a glyph or nothing keeps the template's placeholder.
  const bool sprite = icon && icon->imageDataType == ImageDataType::Sprite && icon->sprite;
  if (image) {
    image->sprite(sprite ? icon->sprite.get() : nullptr);
    image->sceneObject()->SetActive(true);
  }
  if (placeholder) placeholder->sceneObject()->SetActive(!sprite);
}

// Both components of offsetMin are written, so the strip's height has to be given again along with
// the left inset. On an entry 290 wide, edit mode leaves 260 for the content.
void ResourceBarMenuOptionView::OnAdminEditMode(bool adminEditMode) {
  UIView::OnAdminEditMode(adminEditMode);
  // Room for the editor's handle at the left in edit mode.
  if (content) content->offsetMin(Vector2(adminEditMode ? 30.0f : 0.0f, -kHeight));
}

// A caption 120 wide asks for 220; without a text part the result is 100.
float ResourceBarMenuOptionView::minWidth() const {
  return (text ? text->preferredWidth() : 0.0f) + 100.0f;
}

void ResourceBarMenuOptionView::OnClick() {
  if (ResourceBarMenuView* menu = parentMenu()) menu->Toggle(false);
}

// The current state wins over nesting when the colour is chosen. The layout calls are virtual, so
// for a section they also measure and place its foldout, and minWidth and minHeight give fresh
// values afterwards.
void ResourceBarMenuOptionView::IsCurrentOption() {
  if (background) {
    const StyleColor color = isCurrentOption() ? StyleManager::highlight1()
                             : isNestedOption  ? StyleManager::grey()
                                               : StyleManager::primary1();
    background->UpdateStyleColor(color, false);
  }
  SetLayoutHorizontal();
  SetLayoutVertical();
  for (ResourceBarMenuOptionView* child : ChildOptions(*this, false))
    child->IsCurrentOption();
}

bool ResourceBarMenuOptionView::interactable() const {
  return button && button->interactable();
}

void ResourceBarMenuOptionView::interactable(bool value) {
  if (button) button->interactable(value);
}

// Climbs through any section in between, so a nested option finds the same menu as a direct one.
// The step limit ends the walk even if the parent chain loops.
ResourceBarMenuView* ResourceBarMenuOptionView::parentMenu() const {
  int steps = 0;
  for (UIView* up = parent(); up != nullptr && steps < 1000; up = up->parent(), ++steps) {
    if (auto* menu = dynamic_cast<ResourceBarMenuView*>(up)) return menu;
  }
  return nullptr;
}

// The base class handles its own references first; a reference added to this class must be passed
// to remap here as well.
void ResourceBarMenuOptionView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(background);
  remap(content);
  remap(image);
  remap(placeholder);
  remap(text);
  remap(button);
}

// --- Sections.

void ResourceBarMenuSectionView::Draw(std::shared_ptr<UIData> record) {
  ResourceBarMenuOptionView::Draw(std::move(record));
  // The foldout is not part of the shared template, so it is made here, after the common parts.
  // Setting contentParent matters to the section's record, which draws its children into it as
  // soon as this returns.
  engine::SceneObject* made = engine::UIFactory::CreateUIObject(foldoutRoute, transform());
  foldoutContainer = static_cast<RectTransform*>(made->transform());
  foldoutGroup = made->AddComponent<engine::CanvasGroup>();
  contentParent = made->transform();
  ApplyFoldout();
}

// Folding hides the container through its group and leaves the children active. Layout therefore
// still measures them while folded, and the transparent foldout does not catch clicks meant for
// what lies behind it.
void ResourceBarMenuSectionView::ApplyFoldout() {
  if (!foldoutGroup) return;
  foldoutGroup->alpha(foldout ? 1.0f : 0.0f);
  foldoutGroup->interactable(foldout);
  foldoutGroup->blocksRaycasts(foldout);
}

void ResourceBarMenuSectionView::OnAdminEditMode(bool adminEditMode) {
  ResourceBarMenuOptionView::OnAdminEditMode(adminEditMode);
  // Goes through OnClick so that the menu is resized as well. Leaving edit mode does not fold the
  // section again.
  if (adminEditMode && !foldout) OnClick();
}

// Counts the foldout's width even while folded, so folding does not change the width asked for.
float ResourceBarMenuSectionView::minWidth() const {
  return std::max(ResourceBarMenuOptionView::minWidth(), foldoutContentSize.x);
}

// With two plain options the foldout is 135 high, so the section asks for 195 unfolded and 60
// folded.
float ResourceBarMenuSectionView::minHeight() const {
  return kHeight + (foldout ? foldoutContentSize.y : 0.0f);
}

void ResourceBarMenuSectionView::SetLayoutHorizontal() {
  ResourceBarMenuOptionView::SetLayoutHorizontal();
  if (foldoutContainer) SpanTop(foldoutContainer.get());
  float widest = 0.0f;
  for (ResourceBarMenuOptionView* child : ChildOptions(*this, true)) {
    widest = std::max(widest, child->minWidth());
    SpanTop(child->rectTransform());
  }
  foldoutContentSize.x = widest;
}

// Stacks the active options with padding before, between and after them. Two options 60 high land
// at 5 and 70 and give a total of 135; with no options the total is 5. The container starts at
// kHeight, just below the section's own row.
void ResourceBarMenuSectionView::SetLayoutVertical() {
  ResourceBarMenuOptionView::SetLayoutVertical();
  float y = kPadding;
  for (ResourceBarMenuOptionView* child : ChildOptions(*this, true)) {
    const float height = child->minHeight();
    if (RectTransform* rect = child->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, y, height);
    y += height + kPadding;
  }
  foldoutContentSize.y = y;
  if (foldoutContainer) foldoutContainer->SetInsetAndSizeFromParentEdge(Edge::Top, kHeight, y);
}

// The flag must flip before Resize, which reads it through isCurrentOption for the colour and
// through minHeight for the new size. The base OnClick is not called, since it would close the
// menu.
void ResourceBarMenuSectionView::OnClick() {
  foldout = !foldout;
  if (ResourceBarMenuView* menu = parentMenu()) menu->Resize();
  ApplyFoldout();
}

void ResourceBarMenuSectionView::IsCurrentOption() {
  ResourceBarMenuOptionView::IsCurrentOption();
  for (ResourceBarMenuOptionView* child : ChildOptions(*this, false))
    child->isNestedOption = true;
}

void ResourceBarMenuSectionView::RemapRefs(const engine::RefRemap& remap) {
  ResourceBarMenuOptionView::RemapRefs(remap);
  remap(foldoutContainer);
  remap(foldoutGroup);
}

// --- Action-object and tool options.

bool ResourceBarMenuActionObjectOptionView::isCurrentOption() const {
  auto* record = dynamic_cast<ResourceBarMenuActionObjectOptionData*>(data.get());
  if (record == nullptr) return false;
  const InteractionSystem::ActionObject* action = record->actionObject.get();
  // An unset state name is ruled out explicitly; otherwise it would match an object whose current
  // state name is empty too.
  const std::string state = record->activeStateName();
  return action != nullptr && !state.empty() && action->CurrentStateName == state;
}

// The event name comes from the record and not from the resolved object, so it is raised even when
// no object was found for the id.
void ResourceBarMenuActionObjectOptionView::OnClick() {
  if (auto* record = dynamic_cast<ResourceBarMenuActionObjectOptionData*>(data.get()))
    EventManager::Instance()->TriggerEvent(record->actionID());
  ResourceBarMenuOptionView::OnClick();
}

bool ResourceBarMenuToolOptionView::isCurrentOption() const {
  auto* record = dynamic_cast<ResourceBarMenuToolOptionData*>(data.get());
  if (record == nullptr) return false;
  const Instruments::Tool* tool = record->tool.get();
  // Tools are compared by identity. The null test keeps an unresolved option from counting as
  // current while no tool is active, when both sides would be null.
  return tool != nullptr && tool == Instruments::ToolManager::ActiveTool();
}

void ResourceBarMenuToolOptionView::OnClick() {
  if (auto* record = dynamic_cast<ResourceBarMenuToolOptionData*>(data.get()))
    ChooseTool(record->toolName(), record->tool.get());
  ResourceBarMenuOptionView::OnClick();
}

}  // namespace Quorvanta::UI::ResourceUI
