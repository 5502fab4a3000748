#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/style/OptionData.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Quorvanta::UI {

class ImageData;
class QuorvantaButton;

// The admin edit-mode top bar: Save, the switch between editing the scene's UI data and
// the scenario's overrides, and the buttons other parts add, laid out from the left.
class SimulationUIEditorBarView : public engine::Behaviour {
 public:
  QV_CLONEABLE(SimulationUIEditorBarView)

  static constexpr float kHeight = 40.0f;
  static constexpr float kFadeSeconds = 0.3f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> saveButton;
  engine::Ref<engine::Button> sceneSaveButton;
  engine::Ref<engine::Button> overrideSaveButton;
  // Lists the notification windows (NotificationOptions) each time it is clicked.
  engine::Ref<engine::Button> notificationPanelsButton;
  // Lists the guided tours (InteractionHelperOptions) each time it is clicked.
  engine::Ref<engine::Button> interactionHelpersButton;
  std::vector<engine::Ref<QuorvantaButton>> buttons;
  // The texts of `buttons`, in order.
  std::vector<std::string> buttonTexts;
  bool isDirty = false;

  // Builds the bar's controls under its object and binds them.
  void Build();
  // Fades in or out over 0.3 s; clicks follow at once.
  void Show(bool isVisible);
  QuorvantaButton* AddButton(const std::string& text, std::shared_ptr<ImageData> icon,
                             engine::Delegate<> onClick);
  void RemoveButton(QuorvantaButton* button);
  void SetDirty() { isDirty = true; }
  // Edits go to the overrides or the scene's data; the button of the current target shows.
  void SaveDataToOverride(bool saveDataToOverride);
  void Save();
  // "Add New Notification Window", then one option per notification window record of the
  // scene, in list order, that shows it. Rebuilt at every opening.
  static std::vector<std::shared_ptr<OptionData>> NotificationOptions();
  // "Add New Interaction Helper" (asks for a title), then the loaded tours as
  // SimulationUIEditorBar::TourOptions groups them, each starting its tour.
  static std::vector<std::shared_ptr<OptionData>> InteractionHelperOptions();
  // The left insets of buttons of these minimum widths: from 2, each width plus 2 apart.
  static std::vector<float> ButtonInsets(const std::vector<float>& minWidths);
  void SetLayoutHorizontal();

  void LateUpdate() override;

 private:
  engine::Routine Fade(float to);
  int fadeRun_ = 0;
};

}  // namespace Quorvanta::UI
