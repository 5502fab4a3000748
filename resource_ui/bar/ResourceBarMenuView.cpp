/*
 * Runs a bar button that opens a popup window with a scrollable list of options. Draw resolves the
 * window's parts, lets the button base draw itself and then asks for the closed state. Toggle and
 * Resize share one path: PrepareLayout refreshes the options, lays out the list and returns the
 * height to animate to, and the popup helpers move the window there. Both use activeTweens, so a
 * new motion has to deal with the running one first. In admin edit mode the list also gets a
 * button for adding options.
 */
#include "resource_ui/bar/ResourceBarMenuView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarMenuAuthoring.h"
#include "resource_ui/bar/ResourceBarMenuData.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarPopup.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

// The property has only a getter and is built anew on each read, so changing the returned list
// does not change the menu.
QV_REGISTER_TYPES(ResourceBarMenuView) {
  engine::RegisterClass<ResourceBarMenuView>("Quorvanta.UI.ResourceUI.ResourceBarMenuView",
                                             kSystemModule, registry)
      .Property<std::vector<engine::Ref<ResourceBarMenuOptionView>>>(
          "childMenuOptions", [](const ResourceBarMenuView& view) {
            std::vector<engine::Ref<ResourceBarMenuOptionView>> options;
            for (ResourceBarMenuOptionView* option : view.childMenuOptions())
              options.emplace_back(option);
            return options;
          });
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;

template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

RectTransform* RectPart(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  // The rect is the object's transform itself, so it is cast instead of being looked up as a
  // component. Any other kind of transform gives null.
  return found ? dynamic_cast<RectTransform*>(found) : nullptr;
}

// Spans the parent's width, anchored at its top.
void SpanTop(RectTransform* rect, float left, float right) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  // Insets are passed as positive numbers, so the right one is negated. With 5 on both sides, a
  // parent 300 wide leaves 290.
  rect->offsetMin(Vector2(left, rect->offsetMin().y));
  rect->offsetMax(Vector2(-right, rect->offsetMax().y));
}

// The edit handle's menu of a menu offers its icon URL among the common entries.
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(
      typeid(ResourceBarMenuView), [](UIView& view, OptionDataList& list) {
        list.options.push_back(UIViewEditOptions::EditIconURLEditorOptionData(view));
      });
  return true;
}();
}  // namespace

void ResourceBarMenuView::RegisterTemplate() {
  // Comes before the early return, so the option template is registered even if the menu's own
  // already exists.
  ResourceBarMenuOptionView::RegisterTemplate();
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({100, 60});
    // A menu adds less room to its caption than a button does.
    ResourceBarButtonView::BuildFace(root, kIconWidth);
    // The route serves as the window's name here and as its lookup path in Draw, so the window has
    // to be a direct child of the root.
    engine::SceneObject* window = CreateUIObject(menuWindowRoute, root.transform());
    static_cast<RectTransform*>(window->transform())->sizeDelta({300, 200});
    window->AddComponent<engine::Canvas>();
    window->AddComponent<engine::CanvasGroup>();
    CreateScrollView(window->transform(), "ScrollView");
    engine::SceneObject* header = CreateUIObject("Header", window->transform());
    CreateImage(header->transform(), "Icon (Sprite)");
    CreateUIObject("Icon (Glyph)", header->transform())->AddComponent<UI::FontIcon>();
    CreateText(header->transform(), "Text", "");
    CreateButton(header->transform(), "Close", "X");
  });
}

std::shared_ptr<OptionData> ResourceBarMenuView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  // The option may be chosen long after this call, so it holds Refs and does nothing once the bar
  // is gone. Each choice creates a new record.
  engine::Ref<UIView> bar(parent);
  engine::Ref<engine::Transform> content(contentParent);
  return std::make_shared<OptionData>("Menu", ResourceBarMenuData::icon(), [bar, content] {
    if (bar)
      ResourceElementBaseExtensions::AddAsChildElement(
          bar.get(), std::make_shared<ResourceBarMenuData>(), content.get());
  });
}

void ResourceBarMenuView::Draw(std::shared_ptr<UIData> record) {
  const engine::SceneObject& root = *sceneObject();
  // The menu's own parts are looked up before the base Draw, so overrides it may call, such as
  // SetLabel and SetIcon, already find the header. The window's canvas and group are added if the
  // object lacks them.
  menuWindow = RectPart(root, menuWindowRoute);
  if (menuWindow) {
    engine::SceneObject* window = menuWindow->sceneObject();
    if (window->GetComponent<engine::Canvas>() == nullptr) window->AddComponent<engine::Canvas>();
    menuWindowGroup = window->GetComponent<engine::CanvasGroup>();
    if (!menuWindowGroup) menuWindowGroup = window->AddComponent<engine::CanvasGroup>();
  }
  scrollView = Part<engine::ScrollRect>(root, scrollViewRoute);
  header = RectPart(root, headerRoute);
  headerText = Part<engine::Text>(root, headerTextRoute);
  headerSprite = Part<engine::Image>(root, headerSpriteRoute);
  headerGlyph = Part<FontIcon>(root, headerGlyphRoute);
  closeButton = Part<engine::Button>(root, closeRoute);
  // Options go into the scroll view's list, or straight into the window if there is no list. If
  // both are missing this is null, and no add button is made later.
  contentParent = scrollView && scrollView->content()
                      ? static_cast<engine::Transform*>(scrollView->content())
                      : static_cast<engine::Transform*>(menuWindow.get());
  if (closeButton) closeButton->onClick.AddListener(this, [this] { Hide(); });
  ResourceBarButtonView::Draw(std::move(record));
  // Last, because closing lays out and moves the parts resolved above.
  Toggle(false);
}

void ResourceBarMenuView::SetIcon(std::shared_ptr<ImageData> image) {
  ResourceBarButtonView::SetIcon(image);
  // At most one of the two flags is true, so the glyph and the sprite are not shown together. An
  // image of the sprite kind without a sprite, or no image at all, hides both.
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData;
  const bool sprite = image && image->imageDataType == ImageDataType::Sprite && image->sprite;
  if (headerGlyph) {
    if (glyph) headerGlyph->SetIcon(image->fontIconImageData);
    headerGlyph->sceneObject()->SetActive(glyph);
  }
  if (headerSprite) {
    if (sprite) headerSprite->sprite(image->sprite.get());
    headerSprite->sceneObject()->SetActive(sprite);
  }
}

void ResourceBarMenuView::SetLabel() {
  ResourceBarButtonView::SetLabel();
  if (headerText && data) headerText->text(data->label());
}

void ResourceBarMenuView::OnAdminEditMode(bool adminEditMode) {
  // The add button is made on the first entry into edit mode and afterwards only shown or hidden.
  // The test for an existing one prevents duplicates on later entries.
  if (adminEditMode && !addButton && contentParent) {
    addButton =
        engine::UIFactory::CreateButton(contentParent.get(), "Add Menu Option", "Add Menu Option");
    addButton->onClick.AddListener(this, [this] {
      ResourceBarMenuAuthoring::AddChildElement(this, contentParent.get(), true);
    });
  }
  if (addButton) addButton->sceneObject()->SetActive(adminEditMode);
  ResourceBarButtonView::OnAdminEditMode(adminEditMode);
}

void ResourceBarMenuView::CalculateLayoutInputHorizontal() {
  // Feeds the width computed by the getter into the setter of the same name.
  minWidth(minWidth());
}

// Without a tooltip text the width is that of the icon alone.
float ResourceBarMenuView::minWidth() const {
  return (tooltip ? tooltip->preferredWidth() : 0.0f) + kIconWidth;
}

void ResourceBarMenuView::SetLayoutHorizontal() {
  ResourceBarButtonView::SetLayoutHorizontal();
  if (RectTransform* window = menuWindow.get()) {
    // Grows upward from the button's lower-left corner; keeps the template's width.
    window->anchorMin(Vector2(0.0f, 0.0f));
    window->anchorMax(Vector2(0.0f, 0.0f));
    window->pivot(Vector2(0.0f, 0.0f));
    window->anchoredPosition(Vector2(0.0f, 0.0f));
  }
  SpanTop(header.get(), 0.0f, 0.0f);
  if (scrollView) {
    // Stretches the scroll view over the window but writes only offsetMin; offsetMax stays as it
    // is here.
    auto* scroll = static_cast<RectTransform*>(scrollView->transform());
    scroll->anchorMin(Vector2(0.0f, 0.0f));
    scroll->anchorMax(Vector2(1.0f, 1.0f));
    scroll->offsetMin(Vector2(0.0f, 0.0f));
    if (RectTransform* list = scrollView->content()) SpanTop(list, 5.0f, 5.0f);
  }
  for (ResourceBarMenuOptionView* option : activeOptions())
    SpanTop(option->rectTransform(), 0.0f, 0.0f);
  // A hidden add button is skipped here and in SetLayoutVertical; the two tests must agree, or the
  // button would take up room without being placed.
  if (addButton && addButton->sceneObject()->activeSelf()) {
    auto* rect = static_cast<RectTransform*>(addButton->transform());
    rect->anchorMin(Vector2(0.0f, 0.0f));
    rect->anchorMax(Vector2(1.0f, 0.0f));
    rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
    rect->offsetMax(Vector2(0.0f, rect->offsetMax().y));
  }
}

// Stacks the active options from the top, with padding around each. Two options 60 high land at 5
// and 70 and bring y to 135. The add button is pinned to the bottom instead, and its height plus
// one more padding is added to y to reserve the room.
void ResourceBarMenuView::SetLayoutVertical() {
  ResourceBarButtonView::SetLayoutVertical();
  float y = ResourceBarMenuOptionView::kPadding;
  for (ResourceBarMenuOptionView* option : activeOptions()) {
    const float height = option->minHeight();
    if (RectTransform* rect = option->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, y, height);
    y += height + ResourceBarMenuOptionView::kPadding;
  }
  if (addButton && addButton->sceneObject()->activeSelf()) {
    static_cast<RectTransform*>(addButton->transform())
        ->SetInsetAndSizeFromParentEdge(Edge::Bottom, ResourceBarMenuOptionView::kPadding,
                                        kAddButtonHeight);
    y += kAddButtonHeight + ResourceBarMenuOptionView::kPadding;
  }
  // LayOutFrame takes the list's height and returns that of the whole popup. It is stored
  // unclamped; PrepareLayout applies the limit.
  const float height = ResourceBarPopup::LayOutFrame(scrollView.get(), header.get(), y);
  const float width = menuWindow ? menuWindow->sizeDelta().x : 0.0f;
  popupContentSize = Vector2(width, height);
}

// The options come first because their refresh measures the foldouts, and SetLayoutVertical then
// reads those sizes through minHeight. In the reverse order, a section that had just been unfolded
// would be placed with its old size.
float ResourceBarMenuView::PrepareLayout() {
  for (ResourceBarMenuOptionView* option : childMenuOptions())
    option->IsCurrentOption();
  SetLayoutHorizontal();
  SetLayoutVertical();
  return ResourceBarPopup::ClampOpenHeight(popupContentSize.y);
}

// Goes over the child views of every kind, not only options; a child without a canvas group is
// left alone.
void ResourceBarMenuView::SetOptionsInteractable(bool interactable) {
  for (UIView* child : children()) {
    if (engine::CanvasGroup* group = child->canvasGroup()) group->interactable(interactable);
  }
}

bool ResourceBarMenuView::isOpen() const {
  return toggle && toggle->isOn();
}

void ResourceBarMenuView::Toggle(bool isOn) {
  // When BeginToggle declines, nothing is laid out or animated.
  if (!ResourceBarPopup::BeginToggle(toggle.get(), isOn, activeTweens)) return;
  const float height = PrepareLayout();
  // Options do not react while the window moves. SetOptionsInteractable is also handed to
  // ToggleEnd, for use when the motion completes.
  SetOptionsInteractable(false);
  ResourceBarPopup::Motion motion = ResourceBarPopup::ToggleMotion(
      menuWindow.get(), menuWindowGroup.get(), this, isOn, height, true);
  motion.onComplete = ResourceBarPopup::ToggleEnd(this, &ResourceBarMenuView::menuWindow, isOn,
                                                  &ResourceBarMenuView::SetOptionsInteractable);
  ResourceBarPopup::Animate(motion, activeTweens);
}

// Used when the content changes size while the menu stays open, as when a section folds. The
// toggle is left alone, and running tweens are stopped before the current height is read, so the
// new motion starts from where the window stands. A section with two plain options takes the list
// from 70 to 205 when it unfolds.
void ResourceBarMenuView::Resize() {
  ResourceBarPopup::StopTweens(activeTweens);
  const float height = PrepareLayout();
  ResourceBarPopup::Motion motion;
  motion.popup = menuWindow.get();
  motion.owner = this;
  motion.opening = true;
  motion.fromHeight = ResourceBarPopup::Height(menuWindow.get());
  motion.toHeight = height;
  motion.duration = ResourceBarPopup::kCloseSeconds;
  ResourceBarPopup::Animate(motion, activeTweens, false);
}

// Options inside a section are not included; the section lays them out and refreshes them itself.
std::vector<ResourceBarMenuOptionView*> ResourceBarMenuView::childMenuOptions() const {
  std::vector<ResourceBarMenuOptionView*> options;
  for (UIView* child : children()) {
    if (auto* option = dynamic_cast<ResourceBarMenuOptionView*>(child)) options.push_back(option);
  }
  return options;
}

// Keeps the order of children(), which is the order in which the options are stacked from the top.
std::vector<ResourceBarMenuOptionView*> ResourceBarMenuView::activeOptions() const {
  std::vector<ResourceBarMenuOptionView*> options;
  for (ResourceBarMenuOptionView* option : childMenuOptions()) {
    if (option->sceneObject()->activeSelf()) options.push_back(option);
  }
  return options;
}

void ResourceBarMenuView::OnDisable() {
  ResourceBarButtonView::OnDisable();
  // A disabled menu must not go on being moved by a tween that was started earlier.
  ResourceBarPopup::StopTweens(activeTweens);
}

void ResourceBarMenuView::RemapRefs(const engine::RefRemap& remap) {
  ResourceBarButtonView::RemapRefs(remap);
  remap(menuWindow);
  remap(menuWindowGroup);
  remap(scrollView);
  remap(header);
  remap(headerText);
  remap(closeButton);
  remap(addButton);
}

}  // namespace Quorvanta::UI::ResourceUI
