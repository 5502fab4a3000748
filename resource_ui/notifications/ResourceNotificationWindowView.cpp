// The view of a notification (see the header for what it shows and when it hides).
//
// In this file, top to bottom:
//   - sizes and places (`kButtonHeight` ... `kWorldSortingOrder`) and rectangle helpers;
//   - the code-built template (`RegisterTemplate`) and the authoring options
//     (the edit handle's entries, `AddAsChildElementOption`, `SetActionObject`);
//   - drawing (`notificationData`, `Draw`, `SetLabel`) and the admin edit mode
//     (`OnAdminEditMode`);
//   - showing and hiding (`Show`, `ShowWorldSpace`, `WorldSpaceRescale`, `Hide`);
//   - the choice buttons (`AddButtons`, `AddButton`, `RemoveAllButtons`);
//   - movement, fading and the hide delay (`SetListPosition`, `FadeTo`, `SetInteractive`,
//     `ScheduleHide`, `CancelHide`);
//   - layout (`ButtonsHeight`, `ContentHeight`, `CalculateLayoutInputHorizontal` ...
//     `SetLayoutVertical`);
//   - the frame and the object's end (`LateUpdate`, `RemapRefs`, `OnDestroy`).
#include "resource_ui/notifications/ResourceNotificationWindowView.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "navigation/TeleportScale.h"
#include "platform/AdminController.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/LabelElementView.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/notifications/NotificationEvents.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/shell/MainUIManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceNotificationWindowView) {
  engine::RegisterClass<ResourceNotificationWindowView>(
      "Quorvanta.UI.ResourceUI.ResourceNotificationWindowView", kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// A choice button is 40 high and starts 45 below the one before it, which leaves a gap of 5. The
// cancel button and the "Add Element To Window" button use the same height.
constexpr float kButtonHeight = 40.0f;
constexpr float kButtonStep = 45.0f;
// The content area starts this far below the view's top edge, leaving room for the header.
constexpr float kHeaderHeight = 45.0f;
// Left inset of the content and the buttons in edit mode, in place of kMargin.
constexpr float kEditStripWidth = 35.0f;
constexpr float kMargin = 5.0f;
// Where a shown notification enters from, below the list.
constexpr float kEntryY = -1000.0f;
// Where a hidden notification slides to.
constexpr float kExitX = 300.0f;
constexpr int32_t kWorldSortingOrder = 100;

// Gives null both for a missing component and for one whose node has no rectangle, so the layout
// code needs a single check.
RectTransform* RectOf(engine::Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}
RectTransform* RectOf(engine::Transform* node) {
  return dynamic_cast<RectTransform*>(node);
}

// Stretches a rectangle across its parent's top edge, its height left to the caller.
void AcrossTop(RectTransform* rect) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  // With the anchors at 0 and 1 across, zero x offsets make the rectangle as wide as its parent.
  // The y offsets are written back as read.
  rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
  rect->offsetMax(Vector2(0.0f, rect->offsetMax().y));
}
}  // namespace

// Registers the builder once; later calls return at the first line. The nodes are named by the
// same route constants that Draw searches for, so a node renamed or moved here must still be
// reachable by those lookups.
void ResourceNotificationWindowView::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({350, 150});
    CreateImage(root.transform(), "Background");
    engine::SceneObject* header = CreateUIObject(headerRoute, root.transform());
    CreateText(header->transform(), titleTextRoute, "");
    CreateUIObject(contentParentRoute, root.transform());
    engine::SceneObject* buttonsNode = CreateUIObject(buttonsContainerRoute, root.transform());
    engine::Button* option = CreateButton(buttonsNode->transform(), buttonTemplateRoute, "");
    // AddButton finds this node in each copy by the name "Icon" and sets the choice's glyph on its
    // FontIcon.
    engine::SceneObject* glyph = CreateUIObject("Icon", option->transform());
    glyph->AddComponent<UI::FontIcon>();
    CreateButton(buttonsNode->transform(), cancelButtonRoute, "Cancel");
  });
}

namespace {
// The edit handle's menu of a notification: "Add Child Element" (its short content kinds)
// and "Set Action Object", among the common entries.
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(
      typeid(ResourceNotificationWindowView), [](UIView& view, UI::OptionDataList& list) {
        // The cast relies on these options being registered under this view's own type. The menu
        // entries run later, when the view may already be destroyed, so they hold a Ref and test
        // it before use.
        engine::Ref<ResourceNotificationWindowView> held(
            static_cast<ResourceNotificationWindowView*>(&view));
        list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData([held] {
          if (held)
            ResourceNotificationWindowView::AddChildElement(held.get(), held->contentParent.get());
        }));
        list.options.push_back(std::make_shared<UI::OptionData>(
            "Set Action Object",
            FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::PLAY_CIRCLE),
            engine::Delegate<>([held] {
              if (held) held->SetActionObject();
            })));
      });
  return true;
}();
}  // namespace

// Choosing this option makes a new record, stores it in the scene data, hangs it under the root
// record when there is one, and shows it at once. Without a root it is still stored and shown.
std::shared_ptr<UI::OptionData> ResourceNotificationWindowView::AddAsChildElementOption() {
  return std::make_shared<UI::OptionData>(
      "Add New Notification Window", ResourceNotificationWindowData::icon(), engine::Delegate<>([] {
        UIRootLoader* loader = UIRootLoader::Instance();
        if (loader == nullptr) return;
        auto record = std::make_shared<ResourceNotificationWindowData>();
        loader->sceneData.push_back(record);
        auto root = loader->rootElem();
        if (root) {
          root->AddChild(*record);
          record->parentResourceData = root->parentResourceData;
        }
        UIRootLoader::ShowNotification(record, nullptr);
      }));
}

void ResourceNotificationWindowView::AddChildElement(UIView* parent,
                                                     engine::Transform* contentParent) {
  // A notification holds short content: a label in the normal format, a separator, an
  // image or a note.
  auto list = std::make_shared<UI::OptionDataList>();
  list->options = {
      LabelElementView::AddAsChildElementOption(parent, contentParent, Label::Format::normal),
      SeparatorElementView::AddAsChildElementOption(parent, contentParent),
      ImageElementView::AddAsChildElementOption(parent, contentParent),
      NoteElementView::AddAsChildElementOption(parent, contentParent)};
  UI::DialogManager::ShowSimpleList(list, {}, "Add Child Element",
                                    FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PLUS));
}

// Opens a prompt with three outcomes: store a typed id, remove the action object, or pick an id
// from a list. The callbacks run after this method has returned, so they keep a Ref to the view
// and look the record up again instead of holding the record pointer.
void ResourceNotificationWindowView::SetActionObject() {
  ResourceNotificationWindowData* record = notificationData();
  if (record == nullptr) return;
  const auto icon = FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::PLAY_CIRCLE);
  engine::Ref<ResourceNotificationWindowView> self(this);
  // Shared by the text field and the list, so a typed id and a picked one are stored in the same
  // way and both refresh the label.
  const auto store = [self](const std::string& id) {
    if (!self) return;
    if (ResourceNotificationWindowData* bound = self->notificationData()) bound->actionObjectID(id);
    self->SetLabel();
  };
  auto field = std::make_shared<UI::DialogPromptTextField>(
      "Action ID", engine::Delegate<std::string>(store), record->actionObjectID());
  UI::DialogPrompt* prompt = UI::DialogManager::CreatePrompt();
  if (prompt == nullptr) return;
  engine::Ref<UI::DialogPrompt> shown(prompt);
  prompt->Initialize(
      {field}, {}, "Set Action Object", "Set Action Object", icon, engine::Delegate<>([self] {
        if (!self) return;
        // The record's action-object goals go; the label shows what is left.
        if (ResourceNotificationWindowData* bound = self->notificationData())
          bound->DeletePropertyDataOfType(typeid(ActionObjectPropertyData));
        self->SetLabel();
      }),
      "Remove Action Object", engine::Delegate<>([shown, store, icon] {
        // The prompt closes before the list opens, so the list takes its place and does not stand
        // over it.
        if (shown) shown->Hide();
        InteractionSystem::ActionObjectController::FindAllActionObjects();
        auto list = std::make_shared<UI::OptionDataList>();
        for (const auto& action : InteractionSystem::ActionObjectController::actionObjects()) {
          if (!action) continue;
          // The id is copied into the entry's callback, so the choice does not depend on the
          // action object still existing when it is made.
          const std::string id = action->id;
          list->options.push_back(std::make_shared<UI::OptionData>(
              id, nullptr, engine::Delegate<>([store, id] { store(id); })));
        }
        list->options.push_back(std::make_shared<UI::OptionData>(
            "None", nullptr, engine::Delegate<>([store] { store(""); })));
        UI::DialogManager::ShowSimpleList(list, {}, "Set Action Object", icon);
      }),
      "Pick From Existing");
  prompt->Show();
}

// Null when no record is bound or when it is of another kind, so callers test the result.
ResourceNotificationWindowData* ResourceNotificationWindowView::notificationData() const {
  return dynamic_cast<ResourceNotificationWindowData*>(data.get());
}

// Binds the view to its record and to the template's nodes, wires the cancel button and leaves the
// notification hidden: inactive, transparent and without input. A node that is not found leaves
// its reference empty, and the later code tests for that. Show is what makes the result visible.
void ResourceNotificationWindowView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  engine::Transform* root = transform();
  contentParent = root->Find(contentParentRoute);
  headerParent = root->Find(headerRoute);
  if (headerParent) {
    if (engine::Transform* text = headerParent->Find(titleTextRoute))
      title = text->sceneObject()->GetComponent<engine::Text>();
  }
  buttonsContainer = root->Find(buttonsContainerRoute);
  if (buttonsContainer) {
    if (engine::Transform* node = buttonsContainer->Find(buttonTemplateRoute)) {
      buttonTemplate = node->sceneObject()->GetComponent<engine::Button>();
      // The template button is only a pattern and must not appear among the choices. Copies of it
      // start inactive too, which is why AddButton activates each one.
      node->sceneObject()->SetActive(false);
    }
    if (engine::Transform* node = buttonsContainer->Find(cancelButtonRoute))
      cancelButton = node->sceneObject()->GetComponent<engine::Button>();
  }
  if (cancelButton) {
    engine::Ref<ResourceNotificationWindowView> self(this);
    cancelButton->onClick.AddListener(this, [self] {
      if (self) self->Hide();
    });
  }
  // One stored delegate serves both Invoke and CancelInvoke, so the cancel names the same call
  // that was scheduled. Until it is set here, ScheduleHide and CancelHide do nothing.
  hideCall_ = engine::Delegate<>(this, [this] { Hide(); });
  SetLabel();
  sceneObject()->SetActive(false);
  // Zero alpha is also the starting point of the first fade-in, because FadeTo starts from the
  // group's current value.
  if (engine::CanvasGroup* group = canvasGroup()) group->alpha(0.0f);
  SetInteractive(false);
  isVisible = false;
}

void ResourceNotificationWindowView::SetLabel() {
  UIView::SetLabel();
  if (title && data) title->text(data->label());
}

void ResourceNotificationWindowView::OnAdminEditMode(bool adminEditMode) {
  // The button is made on the first entry into edit mode and after that only switched on and off.
  // While it is active ContentHeight counts it, so the window grows to hold it.
  if (adminEditMode && !addChildButton_ && contentParent) {
    addChildButton_ = engine::UIFactory::CreateButton(contentParent.get(), "AddChildElement",
                                                      "Add Element To Window");
    engine::Ref<ResourceNotificationWindowView> self(this);
    addChildButton_->onClick.AddListener(this, [self] {
      if (self) AddChildElement(self.get(), self->contentParent.get());
    });
  }
  if (addChildButton_) addChildButton_->sceneObject()->SetActive(adminEditMode);
  // Read before the base class runs, so that the state from before its call can be put back.
  const bool wasActive = sceneObject()->activeSelf();
  UIView::OnAdminEditMode(adminEditMode);
  // A notification shows only through Show: edit mode does not bring a hidden one back.
  if (!isVisible) sceneObject()->SetActive(wasActive);
  // Edit mode holds the notification open: entering it cancels a pending hide, and leaving it
  // gives a visible notification a full new delay.
  if (adminEditMode) {
    CancelHide();
  } else if (isVisible) {
    ScheduleHide();
  }
}

// Draws the content if needed, activates the view, starts the fade-in, turns input on and starts
// the hide delay. The signal and the controller come last, when the view is already active and
// marked visible. The buttons are not touched here; they are added through AddButtons or
// AddButton.
void ResourceNotificationWindowView::Show() {
  // The record's children are drawn only while the view has none, so showing it again does not
  // duplicate the content.
  if (data && children().empty()) {
    for (const auto& child : data->children()) {
      if (child) child->Draw(contentParent.get(), false);
    }
  }
  transform()->SetAsFirstSibling();
  sceneObject()->SetActive(true);
  SetDirty();
  // A notification in the list starts below it and is moved to its place afterwards. One in world
  // space has a position of its own, set by ShowWorldSpace.
  if (RectTransform* rect = rectTransform(); rect != nullptr && !isWorldSpace)
    rect->anchoredPosition(Vector2(0.0f, kEntryY));
  FadeTo(1.0f, {});
  if (auto* collider = GetComponent<engine::BoxCollider>()) collider->enabled(true);
  SetInteractive(true);
  // A notification shown again stays its full time from this showing.
  CancelHide();
  if (!AdminEditMode()) ScheduleHide();
  isVisible = true;
  // The count grows and isVisible is set before the signal is raised, so a listener reading either
  // sees this showing.
  ++showCount;
  NotificationEvents::shown().Raise(this);
  if (auto* controller = ResourceUINotificationsController::Instance())
    controller->ShowNotifcationController();
}

// Shows the notification as a free-standing canvas in the scene. It runs the ordinary Show first,
// then sets up the canvas, detaches the view from its parent, and finally sets its scale and
// position.
void ResourceNotificationWindowView::ShowWorldSpace(const engine::Vector3& position) {
  // Set before Show, which then skips the entry position, and it keeps SetListPosition from moving
  // the view.
  isWorldSpace = true;
  Show();
  auto* canvas = GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = sceneObject()->AddComponent<engine::Canvas>();
  canvas->renderMode(engine::RenderMode::WorldSpace);
  if (MainUIManager* main = MainUIManager::Instance()) canvas->worldCamera(main->uiCamera());
  canvas->overrideSorting(true);
  canvas->sortingOrder(kWorldSortingOrder);
  // The world pose is not kept when the parent is dropped, so scale and position have to be set
  // after this call. With no parent, the local scale is also the world scale.
  transform()->SetParent(nullptr, false);
  WorldSpaceRescale(VR::TeleportScale::currentScale());
  // Subscribed only once, however often the notification is shown in world space. The delegate is
  // kept so that OnDestroy can remove the same one.
  if (scaleListener_.empty()) {
    scaleListener_ =
        engine::Delegate<float>(this, [this](float scale) { WorldSpaceRescale(scale); });
    VR::TeleportScale::onZoomChangedCallback().Add(scaleListener_);
  }
  transform()->position(position);
}

// The size is worked out from kWorldScale each time and not from the present scale, so repeated
// zoom changes do not add up: a scale of 2 gives twice kWorldScale whatever came before.
void ResourceNotificationWindowView::WorldSpaceRescale(float scale) {
  const float s = kWorldScale * scale;
  transform()->localScale(engine::Vector3(s, s, s));
}

// The state changes at once and the picture follows: input is off and isVisible is false on
// return, while the slide and the fade are still running. The buttons go only when the fade
// completes, so they do not vanish from a window that can still be seen.
void ResourceNotificationWindowView::Hide() {
  // Only x changes, so the notification leaves sideways at its own height. In world space
  // SetListPosition does not move it.
  if (RectTransform* rect = rectTransform())
    SetListPosition(Vector2(kExitX, rect->anchoredPosition().y));
  CancelHide();
  FadeTo(0.0f, engine::Delegate<>(this, [this] {
           RemoveAllButtons();
           if (auto* controller = ResourceUINotificationsController::Instance()) {
             // Runs after the buttons have been removed, so the controller lays out its list
             // without them.
             controller->SetLayoutVertical();
             controller->ShowNotifcationController();
           }
         }));
  if (auto* collider = GetComponent<engine::BoxCollider>()) collider->enabled(false);
  SetInteractive(false);
  isVisible = false;
}

void ResourceNotificationWindowView::AddButtons(const UI::OptionDataList* options) {
  if (options == nullptr) return;
  for (const auto& option : options->options) {
    if (option) AddButton(option);
  }
}

// Copies the template button under the container and fills in the choice's text and glyph. The
// "Text" and "Icon" nodes are optional: where one is missing, that part is skipped.
void ResourceNotificationWindowView::AddButton(const std::shared_ptr<UI::OptionData>& option) {
  if (!buttonTemplate || !option) return;
  engine::SceneObject* made =
      engine::Instantiate(buttonTemplate->sceneObject(), buttonsContainer.get());
  if (made == nullptr) return;
  made->name(option->text);
  made->SetActive(true);
  auto* button = made->GetComponent<engine::Button>();
  if (engine::Transform* text = made->transform()->Find("Text")) {
    if (auto* label = text->sceneObject()->GetComponent<engine::Text>()) label->text(option->text);
  }
  if (engine::Transform* glyph = made->transform()->Find("Icon")) {
    auto* icon = glyph->sceneObject()->GetComponent<UI::FontIcon>();
    if (icon && option->imageData && option->imageData->fontIconImageData)
      icon->SetIcon(option->imageData->fontIconImageData);
  }
  engine::Ref<ResourceNotificationWindowView> self(this);
  // The callback shares ownership of the option, so the choice still works after the list it came
  // from has been released.
  std::shared_ptr<UI::OptionData> picked = option;
  button->onClick.AddListener(this, [self, picked] {
    // Hidden first: the choice may show this notification again with new buttons.
    if (self) self->Hide();
    if (!picked->onOptionSelected.empty()) picked->onOptionSelected();
  });
  // The order in this list is the order on screen, from top to bottom, and its size sets
  // ButtonsHeight.
  buttons.push_back(button);
}

// A button may already have been destroyed, hence the test. Clearing the list also shrinks the
// layout: with 2 choices ButtonsHeight falls from 130 to 40, the cancel button alone.
void ResourceNotificationWindowView::RemoveAllButtons() {
  for (auto& button : buttons) {
    if (button) engine::Object::Destroy(button->sceneObject());
  }
  buttons.clear();
}

// Slides the view to its place in the list. The running move is ended first, so two tweens never
// drive the position together, and a call with the present position starts nothing.
void ResourceNotificationWindowView::SetListPosition(const Vector2& position) {
  if (positionTween >= 0) engine::TweenManager::Instance().End(positionTween);
  positionTween = -1;
  RectTransform* rect = rectTransform();
  if (isWorldSpace || rect == nullptr || rect->anchoredPosition() == position) return;
  engine::Ref<ResourceNotificationWindowView> self(this);
  engine::TweenSpec<Vector2> spec;
  // The tween outlives this call, so its functions hold a Ref and not a bare pointer. If the view
  // is gone, the start reads as zero and updates are skipped.
  spec.fromCurrent = [self] {
    RectTransform* r = self ? self->rectTransform() : nullptr;
    return r ? r->anchoredPosition() : Vector2();
  };
  spec.to = position;
  spec.duration = kTweenSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [self](Vector2 value) {
    if (RectTransform* r = self ? self->rectTransform() : nullptr) r->anchoredPosition(value);
  };
  positionTween = engine::TweenManager::Instance().Start(std::move(spec));
}

// Fades from the group's current alpha to the given one, ending the earlier fade first so that a
// show and a hide do not work against each other. The delegate runs when the tween completes; Hide
// uses it for its clean-up and Show passes an empty one.
void ResourceNotificationWindowView::FadeTo(float alpha, engine::Delegate<> done) {
  if (alphaTween_ >= 0) engine::TweenManager::Instance().End(alphaTween_);
  engine::CanvasGroup* group = canvasGroup();
  if (group == nullptr) return;
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> spec;
  spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  spec.to = alpha;
  spec.duration = kTweenSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  spec.onComplete = std::move(done);
  alphaTween_ = engine::TweenManager::Instance().Start(std::move(spec));
}

// Transparency alone does not stop a canvas group from catching the pointer. Turning
// blocksRaycasts off lets clicks reach what lies behind a faded notification.
void ResourceNotificationWindowView::SetInteractive(bool on) {
  if (engine::CanvasGroup* group = canvasGroup()) {
    group->interactable(on);
    group->blocksRaycasts(on);
  }
}

// Adds a delayed call without cancelling an earlier one, so Show calls CancelHide first to restart
// the delay.
void ResourceNotificationWindowView::ScheduleHide() {
  if (!hideCall_.empty()) Invoke(hideCall_, kHideDelay);
}

void ResourceNotificationWindowView::CancelHide() {
  if (!hideCall_.empty()) CancelInvoke(hideCall_);
}

// The choices plus the cancel button, which is always counted: no choices give 40, two give 45 * 2
// + 40 = 130.
float ResourceNotificationWindowView::ButtonsHeight() const {
  return kButtonStep * static_cast<float>(buttons.size()) + kButtonHeight;
}

// Each child adds its minimum height and one spacing, the last child included. The result is 0
// when there are no active children and the add button is not active, and callers use that to
// leave out the extra margin.
float ResourceNotificationWindowView::ContentHeight() const {
  float content =
      addChildButton_ && addChildButton_->sceneObject()->activeSelf() ? kButtonHeight : 0.0f;
  for (UIView* child : activeChildren())
    content += child->minHeight() + verticalSpacing;
  return content;
}

void ResourceNotificationWindowView::CalculateLayoutInputHorizontal() {
  for (UIView* child : activeChildren())
    child->CalculateLayoutInputHorizontal();
}

// Sets anchors and left and right edges only; the vertical pass fills in the y offsets, which are
// written back here as read. The children lay themselves out first and are then stretched across
// the content's top edge, ready to be stacked.
void ResourceNotificationWindowView::SetLayoutHorizontal() {
  if (RectTransform* rect = rectTransform()) {
    // A world-space window has no list to take its width from, so it gets a fixed size of 350 by
    // 150, the same as the template's.
    if (engine::Application::isVR() && isWorldSpace) {
      rect->anchorMin(Vector2(0.5f, 0.5f));
      rect->anchorMax(Vector2(0.5f, 0.5f));
      rect->pivot(Vector2(0.0f, 0.0f));
      rect->sizeDelta(Vector2(350.0f, 150.0f));
    } else if (engine::Application::isVR()) {
      // In VR, a notification that is not in world space fills its parent completely.
      rect->anchorMin(Vector2(0.0f, 0.0f));
      rect->anchorMax(Vector2(1.0f, 1.0f));
      rect->offsetMin(Vector2(0.0f, 0.0f));
      rect->offsetMax(Vector2(0.0f, 0.0f));
    } else {
      // Full width at the top of the list; the list places it by its top edge.
      rect->anchorMin(Vector2(0.0f, 1.0f));
      rect->anchorMax(Vector2(1.0f, 1.0f));
      rect->pivot(Vector2(0.5f, 1.0f));
      rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
      rect->offsetMax(Vector2(0.0f, rect->offsetMax().y));
    }
  }
  const float left = AdminEditMode() ? kEditStripWidth : kMargin;
  if (RectTransform* content = RectOf(contentParent.get())) {
    content->anchorMin(Vector2(0.0f, 0.0f));
    content->anchorMax(Vector2(1.0f, 1.0f));
    content->offsetMin(Vector2(left, content->offsetMin().y));
    content->offsetMax(Vector2(-kMargin, content->offsetMax().y));
  }
  // Anchored to the bottom edge, so the buttons stay at the foot of the window whatever the
  // content's height.
  if (RectTransform* container = RectOf(buttonsContainer.get())) {
    container->anchorMin(Vector2(0.0f, 0.0f));
    container->anchorMax(Vector2(1.0f, 0.0f));
    container->pivot(Vector2(0.5f, 0.0f));
    container->offsetMin(Vector2(left, container->offsetMin().y));
    container->offsetMax(Vector2(-kMargin, container->offsetMax().y));
  }
  for (UIView* child : activeChildren()) {
    child->SetLayoutHorizontal();
    AcrossTop(child->rectTransform());
  }
}

// The children are measured first because ContentHeight reads their minimum heights. With 2
// choices and content of 60 the height is 50 + 130 + 60 + 5 = 245; without content it is 180.
void ResourceNotificationWindowView::CalculateLayoutInputVertical() {
  for (UIView* child : activeChildren())
    child->CalculateLayoutInputVertical();
  float height = 50.0f + ButtonsHeight();
  const float content = ContentHeight();
  if (content > 0.0f) height += content + kMargin;
  minHeight(height);
}

// Places everything from the current button and child heights, then sets the window's own height
// and passes on to the controller. It relies on the children's minimum heights from
// CalculateLayoutInputVertical and on the anchors from SetLayoutHorizontal.
void ResourceNotificationWindowView::SetLayoutVertical() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    RectTransform* rect = RectOf(buttons[i].get());
    if (rect == nullptr) continue;
    AcrossTop(rect);
    // With 2 choices the buttons take 0 to 40 and 45 to 85 from the container's top. The cancel
    // button takes the last 40 of its 130, from 90 to 130, so the same gap of 5 remains.
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                        kButtonStep * static_cast<float>(i), kButtonHeight);
  }
  if (RectTransform* cancel = RectOf(cancelButton.get())) {
    cancel->anchorMin(Vector2(0.0f, 0.0f));
    cancel->anchorMax(Vector2(1.0f, 0.0f));
    cancel->offsetMin(Vector2(0.0f, cancel->offsetMin().y));
    cancel->offsetMax(Vector2(0.0f, cancel->offsetMax().y));
    cancel->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0.0f, kButtonHeight);
  }
  const float buttonsHeight = ButtonsHeight();
  if (RectTransform* container = RectOf(buttonsContainer.get())) {
    // The container is anchored to the bottom edge, so these offsets are its lower and upper
    // edges: with a height of 130 it reaches from 5 to 135.
    container->offsetMin(Vector2(container->offsetMin().x, kMargin));
    container->offsetMax(Vector2(container->offsetMax().x, kMargin + buttonsHeight));
  }
  // The children are stacked downwards with the same heights and spacing that ContentHeight adds
  // up, so the two must change together.
  float y = 0.0f;
  for (UIView* child : activeChildren()) {
    if (RectTransform* rect = child->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, child->minHeight());
    y += child->minHeight() + verticalSpacing;
  }
  if (RectTransform* add = RectOf(addChildButton_.get());
      add != nullptr && addChildButton_->sceneObject()->activeSelf()) {
    AcrossTop(add);
    // The add button sits at the bottom of the content area, in the 40 that ContentHeight keeps
    // for it below the children.
    add->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0.0f, kButtonHeight);
  }
  if (RectTransform* content = RectOf(contentParent.get())) {
    // The content lies between the buttons and the header. With 2 choices and content of 60 the
    // window is 245 high, and 245 - 140 - 45 leaves exactly 60.
    content->offsetMin(Vector2(content->offsetMin().x, buttonsHeight + 10.0f));
    content->offsetMax(Vector2(content->offsetMax().x, -kHeaderHeight));
  }
  const float contentHeight = ContentHeight();
  float height = buttonsHeight + 50.0f + contentHeight;
  if (contentHeight > 0.0f) height += kMargin;
  // In VR the height is not written, because SetLayoutHorizontal has already fixed the size or
  // stretched the view over its parent.
  if (RectTransform* rect = rectTransform(); rect != nullptr && !(engine::Application::isVR())) {
    Vector2 size = rect->sizeDelta();
    size.y = height;
    rect->sizeDelta(size);
  }
  // Called last, so the controller's layout runs after this view has its new height.
  if (auto* controller = ResourceUINotificationsController::Instance())
    controller->SetLayoutVertical();
}

void ResourceNotificationWindowView::LateUpdate() {
  // Only a world-space notification in VR turns with the camera; any other keeps its rotation.
  if (!engine::Application::isVR() || !isWorldSpace) return;
  MainUIManager* main = MainUIManager::Instance();
  engine::Camera* camera = main ? main->uiCamera() : nullptr;
  if (camera == nullptr) return;
  // Looks along the line from the camera through the view, so its face turns to the camera.
  const engine::Vector3 away = transform()->position() - camera->transform()->position();
  // At zero distance there is no direction to look along, so the last rotation stays.
  if (away.sqrMagnitude() > 0.0f) transform()->rotation(engine::Quaternion::LookRotation(away));
}

// Passes on the references bound by Draw and those in the button list, after the base class has
// handled its own.
void ResourceNotificationWindowView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(headerParent);
  remap(title);
  remap(buttonsContainer);
  remap(buttonTemplate);
  remap(cancelButton);
  remap(addChildButton_);
  for (auto& button : buttons)
    remap(button);
}

void ResourceNotificationWindowView::OnDestroy() {
  // A world-space view must not be rescaled after it is gone.
  if (!scaleListener_.empty()) {
    VR::TeleportScale::onZoomChangedCallback().Remove(scaleListener_);
    scaleListener_ = nullptr;
  }
  // Ends what is still running, so no tween goes on working for a view that is being destroyed. A
  // negative id means there is none.
  if (positionTween >= 0) engine::TweenManager::Instance().End(positionTween);
  if (alphaTween_ >= 0) engine::TweenManager::Instance().End(alphaTween_);
  UIView::OnDestroy();
}

}  // namespace Quorvanta::UI::ResourceUI
