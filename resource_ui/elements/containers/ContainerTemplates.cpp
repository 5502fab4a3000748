/*
 * Builds the object trees that the container views are made from and registers each builder under
 * its template path. Instantiate registers them on demand, then loads the template and clones it
 * under the given parent. The object names are a contract with the views, which find their parts
 * by route: renaming "Header" or "Scroll View" here would leave CategoryDropdownView with null
 * parts.
 */
#include "resource_ui/elements/containers/ContainerTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/WindowElementTemplates.h"

namespace Quorvanta::UI::ResourceUI::ContainerTemplates {

namespace {
using engine::RectTransform;
using engine::Vector2;
using namespace engine::UIFactory;

RectTransform* Rect(engine::Transform* node) {
  return dynamic_cast<RectTransform*>(node);
}

// Stretches the node over its whole parent with no margins. The rectangle is returned so that a
// caller can move single edges afterwards, as the page option's title does.
RectTransform* Fill(engine::Transform* node) {
  RectTransform* rect = Rect(node);
  if (rect == nullptr) return nullptr;
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->offsetMin(Vector2(0.0f, 0.0f));
  rect->offsetMax(Vector2(0.0f, 0.0f));
  return rect;
}

// A strip along the parent's top edge, `height` high, `inset` below the edge.
void TopStrip(engine::Transform* node, float inset, float height) {
  RectTransform* rect = Rect(node);
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  rect->sizeDelta(Vector2(0.0f, height));
  rect->anchoredPosition(Vector2(0.0f, -inset));
}

engine::Text* SmallText(engine::Transform* parent, const char* name, const char* text = "") {
  engine::Text* made = CreateText(parent, name, text);
  made->fontSize(WindowElementTemplates::kTextSize);
  return made;
}

// Tab bar on top, page content below it.
void BuildMultiPage(engine::SceneObject& root) {
  Rect(root.transform())->sizeDelta(Vector2(300.0f, 40.0f));
  engine::SceneObject* tabs = CreateUIObject("TabButtons", root.transform());
  TopStrip(tabs->transform(), 0.0f, 30.0f);
  CreateButton(tabs->transform(), "AddPage", "+");
  CreateButton(tabs->transform(), "DeletePage", "-");
  engine::SceneObject* outer = CreateUIObject("Content", root.transform());
  RectTransform* outerRect = Fill(outer->transform());
  // Leaves 32 units free at the top: 30 for the tab strip and a gap of 2.
  outerRect->offsetMax(Vector2(0.0f, -32.0f));
  engine::SceneObject* content = CreateUIObject("Content", outer->transform());
  Fill(content->transform());
  content->AddComponent<engine::CanvasGroup>();
}

void BuildTab(engine::SceneObject& root) {
  Rect(root.transform())->sizeDelta(Vector2(70.0f, 30.0f));
  root.AddComponent<engine::CanvasGroup>();
  Fill(CreateImage(root.transform(), "Shadow")->transform());
  Fill(SmallText(root.transform(), "Text")->transform());
  root.AddComponent<engine::Toggle>();
}

// The element frame with the header button holding its text and the list panel.
void BuildCategoryDropdown(engine::SceneObject& root) {
  WindowElementTemplates::BuildFrame(root);
  // The frame has to be built first, because this path leads to a node that BuildFrame creates.
  engine::Transform* content = root.transform()->Find("WindowElement/Content");
  engine::Button* header = CreateButton(content, "CategoryDropdown", "");
  TopStrip(header->transform(), 0.0f, 40.0f);
  engine::SceneObject* bar = CreateUIObject("Header", header->transform());
  Fill(bar->transform());
  Fill(SmallText(bar->transform(), "Text", "Loading ...")->transform());
  engine::SceneObject* list = CreateUIObject("Dropdown", header->transform());
  RectTransform* listRect = Rect(list->transform());
  // Both anchors lie on the header's bottom edge and the pivot is at the panel's top, so the panel
  // hangs below the header and grows downwards. Its height is 0 until CategoryDropdownView::Show
  // animates it.
  listRect->anchorMin(Vector2(0.0f, 0.0f));
  listRect->anchorMax(Vector2(1.0f, 0.0f));
  listRect->pivot(Vector2(0.5f, 1.0f));
  listRect->sizeDelta(Vector2(0.0f, 0.0f));
  // Transparent from the start, which matches the closed state the view begins in.
  list->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
  Fill(CreateScrollView(list->transform(), "Scroll View")->transform());
}

void BuildCategoryPage(engine::SceneObject& root) {
  WindowElementTemplates::BuildFrame(root);
}

void BuildPageOption(engine::SceneObject& root) {
  // The same height as CategoryDropdownView::kRowHeight, by which the rows are stacked; change
  // both together.
  Rect(root.transform())->sizeDelta(Vector2(0.0f, 45.0f));
  Fill(CreateImage(root.transform(), "Background")->transform());
  RectTransform* title = Fill(SmallText(root.transform(), "Title")->transform());
  // Moves the left edge alone, so the text starts 5 units in from the row's border.
  title->offsetMin(Vector2(5.0f, 0.0f));
  engine::SceneObject* mark = CreateUIObject("CheckMark", root.transform());
  RectTransform* markRect = Rect(mark->transform());
  markRect->anchorMin(Vector2(1.0f, 0.5f));
  markRect->anchorMax(Vector2(1.0f, 0.5f));
  markRect->sizeDelta(Vector2(30.0f, 30.0f));
  // The mark is invisible until the row raises its alpha.
  mark->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
  CreateText(mark->transform(), "Icon", "\xE2\x9C\x93");
  // An empty node whose name equals CategoryDropdownPageOption::handleRoute.
  CreateUIObject("ResourceUIEditorDropdown", root.transform());
}

// A path that already has a template is left alone, so registering can be repeated and an earlier
// template under the same path wins.
void Register(const char* path, void (*build)(engine::SceneObject&)) {
  if (!engine::Resources::HasTemplate(path)) engine::RegisterUITemplate(path, build);
}
}  // namespace

void Register() {
  Register(kMultiPageElement, &BuildMultiPage);
  Register(kMultiPageTab, &BuildTab);
  Register(kCategoryDropdown, &BuildCategoryDropdown);
  Register(kCategoryPage, &BuildCategoryPage);
  Register(kCategoryPageOption, &BuildPageOption);
}

// Both registrations run on each call, so no separate setup step is needed before the first
// template is used. UpdateDropdownOptions checks the result for null before it adds a row.
engine::SceneObject* Instantiate(const char* path, engine::Transform* parent) {
  WindowElementTemplates::Register();
  Register();
  return engine::Instantiate(engine::Resources::LoadTemplate(path), parent);
}

}  // namespace Quorvanta::UI::ResourceUI::ContainerTemplates
