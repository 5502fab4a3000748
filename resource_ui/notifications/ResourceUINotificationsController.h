#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "ui/style/OptionData.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ResourceNotificationWindowData;

// Shows the notifications of the authored UI. In the flat UI they stack in a scroll list
// in the order in which they were first shown, 5 apart; the list shows while any of them
// is visible. Created on first use and kept across scene loads; when a scenario is left
// it forgets that scenario's notifications and their views.
class ResourceUINotificationsController
    : public AutoGenerateSingleton<ResourceUINotificationsController> {
 public:
  QV_CLONEABLE(ResourceUINotificationsController)

  static constexpr float kListSpacing = 5.0f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::ScrollRect> scrollRect;
  // In order of first showing; only grows while a scenario runs.
  std::vector<std::shared_ptr<ResourceNotificationWindowData>> notifications;

  // The scroll content that holds the list's views.
  engine::RectTransform* contentParent() const;

  // Shows the notification bound to an action object id: the one shown for it before,
  // else a new one titled with the action object's name (not added to the scene's UI).
  void ShowResourceUINotification(const std::string& id, const UI::OptionDataList* options,
                                  std::optional<engine::Vector3> position = {});
  // Shows a notification record with one button per option (none without options).
  void ShowResourceUINotification(const std::shared_ptr<ResourceNotificationWindowData>& record,
                                  const UI::OptionDataList* options,
                                  std::optional<engine::Vector3> position = {});
  // Places the visible list notifications top down and sizes the scroll content.
  void SetLayoutVertical();
  // Shows the list while a notification is visible in it, else hides it.
  void ShowNotifcationController();
  void HideNotification();
  // Hides the first notification of the list.
  void DestroyOldestNotifcation();
  // Forgets every notification and destroys their views; run when a scenario is left.
  void ResetForSceneExit();

 protected:
  void Awake() override;

 private:
  void ListenForSceneExit();
  bool exitListener_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
