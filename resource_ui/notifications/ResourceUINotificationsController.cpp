/*
 * Keeps one record per notification and brings its view on screen, either stacked in a scroll list
 * or, in VR with a position given, in the world. A call with an action object id is turned into a
 * record and passed to the overload that takes records, which draws the view, swaps its buttons
 * and shows it. The shared list of records drives both the layout and the visibility of the whole
 * canvas, so both are worked out again from the views' flags after a change. The first
 * notification of a scenario also registers the reset that empties the list when the scenario is
 * left.
 */
#include "resource_ui/notifications/ResourceUINotificationsController.h"

#include <algorithm>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceUINotificationsController) {
  engine::RegisterClass<ResourceUINotificationsController>(
      "Quorvanta.UI.ResourceUI.ResourceUINotificationsController", kSystemModule, registry);
}

namespace {
// The notification list draws above the main UI.
constexpr int32_t kListSortingOrder = 50;
}  // namespace

void ResourceUINotificationsController::Awake() {
  AutoGenerateSingleton::Awake();
  if (!alive() || sceneObject() == nullptr) return;
  // The list lives on a canvas of its own, as the controller outlives the scene's canvas.
  engine::Canvas* canvas = sceneObject()->GetComponentInChildren<engine::Canvas>(true);
  if (canvas == nullptr) {
    canvas = engine::UIFactory::CreateCanvas("Notifications");
    canvas->transform()->SetParent(transform(), false);
    canvas->overrideSorting(true);
    canvas->sortingOrder(kListSortingOrder);
  }
  // Each part is looked up before it is made, so a canvas that already carries a group or a scroll
  // view keeps its own.
  auto* group = canvas->GetComponent<engine::CanvasGroup>();
  canvasGroup = group ? group : canvas->sceneObject()->AddComponent<engine::CanvasGroup>();
  scrollRect = canvas->GetComponentInChildren<engine::ScrollRect>(true);
  if (!scrollRect) scrollRect = engine::UIFactory::CreateScrollView(canvas->transform(), "List");
  ShowNotifcationController();
}

engine::RectTransform* ResourceUINotificationsController::contentParent() const {
  return scrollRect ? scrollRect->content() : nullptr;
}

void ResourceUINotificationsController::ShowResourceUINotification(
    const std::string& id, const UI::OptionDataList* options,
    std::optional<engine::Vector3> position) {
  // A record found here is shown again with its old view position in the list; the options passed
  // now replace its earlier buttons.
  std::shared_ptr<ResourceNotificationWindowData> record;
  for (const auto& shown : notifications) {
    if (shown && shown->actionObjectID() == id) {
      record = shown;
      break;
    }
  }
  // Without a matching action object the new record keeps its default label, but it still gets the
  // id, so the next call with that id finds it.
  if (!record) {
    record = std::make_shared<ResourceNotificationWindowData>();
    if (InteractionSystem::ActionObjectController::Instance() != nullptr) {
      if (auto* action = InteractionSystem::ActionObjectController::GetActionObjectById(id))
        record->label(action->sceneObject()->name());
    }
    record->actionObjectID(id);
  }
  ShowResourceUINotification(record, options, position);
}

void ResourceUINotificationsController::ShowResourceUINotification(
    const std::shared_ptr<ResourceNotificationWindowData>& record,
    const UI::OptionDataList* options, std::optional<engine::Vector3> position) {
  if (!record) return;
  ListenForSceneExit();
  // Drawing comes first because the view is asked for right after it. A record that ends up
  // without a view returns before it can enter the list.
  record->Draw(contentParent(), true);
  ResourceNotificationWindowView* view = record->notificationView();
  if (view == nullptr) return;
  view->RemoveAllButtons();
  view->AddButtons(options);
  // A record shown a second time keeps its first place and is not added twice.
  if (std::find(notifications.begin(), notifications.end(), record) == notifications.end())
    notifications.push_back(record);
  // A position counts only in VR; in the flat UI it is ignored, and in VR without one the
  // notification joins the list.
  if (engine::Application::isVR() && position) {
    view->ShowWorldSpace(*position);
  } else {
    view->Show();
    if (MainUIManager* main = MainUIManager::Instance()) main->WWAttention();
  }
  ShowNotifcationController();
}

void ResourceUINotificationsController::SetLayoutVertical() {
  // Running offset from the top. Two visible views of minimum height 40 and 60 land at 0 and -45,
  // and the content becomes 110 high, the last gap included.
  float y = 0.0f;
  for (const auto& record : notifications) {
    ResourceNotificationWindowView* view = record ? record->notificationView() : nullptr;
    // Hidden and world-space views take up no room, so the views after them move up.
    if (view == nullptr || view->isWorldSpace || !view->isVisible) continue;
    view->SetListPosition(engine::Vector2(0.0f, -y));
    y += view->minHeight() + kListSpacing;
  }
  if (engine::RectTransform* content = contentParent()) {
    engine::Vector2 size = content->sizeDelta();
    size.y = y;
    content->sizeDelta(size);
  }
}

void ResourceUINotificationsController::ShowNotifcationController() {
  const bool any = std::any_of(notifications.begin(), notifications.end(), [](const auto& record) {
    const ResourceNotificationWindowView* view = record ? record->notificationView() : nullptr;
    return view != nullptr && view->isVisible && !view->isWorldSpace;
  });
  if (!canvasGroup) return;
  // The canvas stays active and is only made transparent; raycasts are switched off with it so
  // that an empty list does not catch clicks meant for the UI below.
  canvasGroup->alpha(any ? 1.0f : 0.0f);
  canvasGroup->interactable(any);
  canvasGroup->blocksRaycasts(any);
}

void ResourceUINotificationsController::HideNotification() {
  // Both steps read the views' visible flags, so a view must have cleared its own before this
  // runs.
  SetLayoutVertical();
  ShowNotifcationController();
}

void ResourceUINotificationsController::DestroyOldestNotifcation() {
  if (notifications.empty() || !notifications.front()) return;
  if (ResourceNotificationWindowView* view = notifications.front()->notificationView())
    view->Hide();
}

void ResourceUINotificationsController::ListenForSceneExit() {
  // The loader drops its callbacks once they have run, so each scenario gets its own.
  if (exitListener_) return;
  // Set until the reset runs, so further notifications in the same scenario do not register a
  // second callback.
  exitListener_ = true;
  ScenarioStages::PersistentRegisterSceneExitCallback(
      engine::Delegate<>(this, [this] { ResetForSceneExit(); }));
}

void ResourceUINotificationsController::ResetForSceneExit() {
  exitListener_ = false;
  for (const auto& record : notifications) {
    if (!record) continue;
    if (ResourceNotificationWindowView* view = record->notificationView())
      engine::Object::Destroy(view->sceneObject());
    // The record may be held elsewhere and outlive this list, so its link to the destroyed view is
    // dropped.
    record->resourceElement.reset();
  }
  notifications.clear();
  // With the list empty this sets the content height to 0, and the next call hides the canvas.
  SetLayoutVertical();
  ShowNotifcationController();
}

}  // namespace Quorvanta::UI::ResourceUI
