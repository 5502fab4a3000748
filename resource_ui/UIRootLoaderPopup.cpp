/*
 * Shows an action object's choices as a notification and remembers which one was shown last. A
 * static initializer points the options popup hook at ShowActionObjectDialogPopup, which looks for
 * an authored record bound to the id and otherwise lets the notifications controller show one by
 * id. The result goes into a slot kept per world, read back through shownActionObjectPopup.
 * Without a controller nothing is shown and the slot keeps its earlier value.
 */
#include <memory>
#include <utility>

#include "engine/runtime/PerWorld.h"
#include "interaction/OptionsPopup.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
engine::PerWorld<std::optional<UIRootLoader::ActionObjectPopup>> shownPopup;

// The interactions show their choices through the popup.
const bool installed = [] {
  // The flag exists for its initializer: evaluating it sets the hook, so no start-up call is
  // needed.
  InteractionSystem::OptionsPopup::show() = &UIRootLoader::ShowActionObjectDialogPopup;
  return true;
}();
}  // namespace

std::optional<UIRootLoader::ActionObjectPopup>& UIRootLoader::shownActionObjectPopup() {
  return shownPopup.Get();
}

void UIRootLoader::ShowNotification(const std::shared_ptr<ResourceNotificationWindowData>& record,
                                    const UI::OptionDataList* options,
                                    std::optional<engine::Vector3> position) {
  if (auto* controller = ResourceUINotificationsController::Instance())
    controller->ShowResourceUINotification(record, options, position);
}

void UIRootLoader::ShowActionObjectDialogPopup(const std::string& actionObjectId,
                                               UI::OptionDataList options,
                                               std::optional<engine::Vector3> position) {
  auto* controller = ResourceUINotificationsController::Instance();
  if (controller == nullptr) return;
  std::shared_ptr<ResourceNotificationWindowData> authored;
  if (UIRootLoader* loader = Instance()) {
    // The list holds records of exactly this kind, which is what makes the static cast below
    // valid. The first record with a matching id wins.
    for (const auto& record : loader->ListDataOfType(typeid(ResourceNotificationWindowData))) {
      auto notification = std::static_pointer_cast<ResourceNotificationWindowData>(record);
      if (notification->actionObjectID() == actionObjectId) {
        authored = std::move(notification);
        break;
      }
    }
  }
  std::shared_ptr<ResourceNotificationWindowData> shown = authored;
  if (authored) {
    controller->ShowResourceUINotification(authored, &options, position);
  } else {
    controller->ShowResourceUINotification(actionObjectId, &options, position);
    // The call by id hands back no record, so it is looked up afterwards among the controller's
    // notifications.
    for (const auto& record : controller->notifications) {
      if (record && record->actionObjectID() == actionObjectId) {
        shown = record;
        break;
      }
    }
  }
  // Read after the show call, so a view made by it is picked up; the notification stays null when
  // no record was found.
  shownPopup.Get() =
      ActionObjectPopup{actionObjectId, position, shown ? shown->notificationView() : nullptr};
}

}  // namespace Quorvanta::UI::ResourceUI
