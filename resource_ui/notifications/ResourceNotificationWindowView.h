#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"
#include "ui/style/OptionData.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ResourceNotificationWindowData;

// The view of a notification: a header with the title, optional content elements, one
// button per offered choice and a cancel button. In the flat UI it stands in the
// notifications controller's list; in VR it can stand in the world, facing the learner
// and following the teleport scale. A shown notification hides itself after 60 s unless
// the admin edit mode is on, or when one of its buttons is pressed.
class ResourceNotificationWindowView : public UIView, public IUIViewGroup {
 public:
  QV_CLONEABLE(ResourceNotificationWindowView)

  // The code-built template of a notification.
  static constexpr const char* kTemplate = "ResourceUI/Notification";
  static constexpr const char* headerRoute = "Header";
  static constexpr const char* titleTextRoute = "Text";
  static constexpr const char* buttonsContainerRoute = "Buttons";
  static constexpr const char* buttonTemplateRoute = "Button";
  static constexpr const char* cancelButtonRoute = "Cancel";
  static constexpr const char* contentParentRoute = "Content";
  // Seconds a shown notification stays before it hides itself.
  static constexpr float kHideDelay = 60.0f;
  static constexpr float kTweenSeconds = 0.5f;
  // Scale of a world-space notification at teleport scale 1.
  static constexpr float kWorldScale = 0.001f;

  engine::Ref<engine::Transform> headerParent;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Transform> buttonsContainer;
  engine::Ref<engine::Button> buttonTemplate;
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::Button> cancelButton;
  bool isWorldSpace = false;
  bool isVisible = false;
  // How many times it has been shown.
  int32_t showCount = 0;
  int32_t positionTween = -1;
  float verticalSpacing = 2.0f;

  // Registers the notification template once.
  static void RegisterTemplate();
  // "Add New Notification Window": a new notification under the root record, saved with
  // the root's document, shown without choices.
  static std::shared_ptr<UI::OptionData> AddAsChildElementOption();
  // The "Add Child Element" list of a notification: label (normal format), separator,
  // image and note; the add-child button of edit mode opens it.
  static void AddChildElement(UIView* parent, engine::Transform* contentParent);
  // The "Set Action Object" prompt: binds the notification to an action object by id,
  // typed or picked from the scene's action objects ("None" unbinds it).
  void SetActionObject();

  ResourceNotificationWindowData* notificationData() const;

  // Finds its parts, shows the label, then starts hidden: inactive, alpha 0, no clicks.
  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  // Edit mode keeps a shown notification up; leaving it starts a new 60 s delay.
  void OnAdminEditMode(bool adminEditMode) override;

  // Enters at (0, -1000) for the list to slide it up, fades in and schedules the hide;
  // a later Show restarts the delay.
  void Show();
  // VR: shows the notification at a world position, at the teleport scale.
  void ShowWorldSpace(const engine::Vector3& position);
  // Slides out to the right and fades out; the buttons go when the fade ends.
  void Hide();
  void AddButtons(const UI::OptionDataList* options);
  void AddButton(const std::shared_ptr<UI::OptionData>& option);
  void RemoveAllButtons();
  // Slides to a list position; nothing in world space or when already there.
  void SetListPosition(const engine::Vector2& position);
  void WorldSpaceRescale(float scale);
  // Whether the view listens to the teleport scale.
  bool listensToTeleportScale() const { return !scaleListener_.empty(); }

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  // IUIViewGroup; the view never raises the visibility callback.
  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }
  void SetDirty() override { UIView::SetDirty(); }

  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDestroy() override;

 private:
  float ButtonsHeight() const;
  float ContentHeight() const;
  void ScheduleHide();
  void CancelHide();
  void FadeTo(float alpha, engine::Delegate<> done);
  void SetInteractive(bool on);

  engine::Ref<engine::Button> addChildButton_;
  engine::Delegate<> hideCall_;
  engine::Delegate<float> scaleListener_;
  int32_t alphaTween_ = -1;
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
