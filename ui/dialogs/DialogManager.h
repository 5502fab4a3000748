#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogCheckboxList.h"
#include "ui/dialogs/DialogPickers.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogRadioList.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/style/ImageData.h"
#include "ui/style/OptionData.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Quorvanta::UI {

class DialogLoading;
class DialogProgress;
class DialogProgressQuorvantaLogo;
class DialogProgressWelcomeScreen;

// The one place where dialogs are made: a dialog template is copied under the manager's
// scene object (so the newest dialog is drawn on top), given its kind, initialised and
// shown; results come back only through the callbacks. The manager's rectangle is the
// dialog area every dialog sizes itself in. In VR the manager is a small world-space
// canvas that keeps itself in front of the learner. One manager is placed in the main UI;
// Instance() finds it and never creates one. A template that cannot be made gives none.
class DialogManager : public SingletonComponent<DialogManager> {
 public:
  using Flags = DialogCheckboxList::Flags;
  using Texts = std::vector<std::string>;
  using Icon = std::shared_ptr<ImageData>;

  // The resource path of the generic dialog template.
  static constexpr const char* kDialogTemplate = DialogTemplates::kDialog;
  // VR: distance in front of the UI camera at which the dialog canvas is placed.
  float offset = 0.5f;
  // VR: where the dialog canvas is moving to.
  engine::Vector3 newPosition;
  // The canvas the manager belongs to; set in the scene or found by InitDialogSystem.
  engine::Ref<engine::Canvas> m_ParentCanvas;

  // ---- alerts ----
  // One "OK" button that only hides the alert; non-modal.
  static DialogAlert* ShowAlert(const std::string& bodyText, const std::string& titleText,
                                Icon icon);
  static DialogAlert* ShowAlert(const std::string& bodyText,
                                engine::Delegate<> onAffirmativeButtonClicked,
                                const std::string& affirmativeButtonText,
                                const std::string& titleText, Icon icon);
  static DialogAlert* ShowAlert(const std::string& bodyText,
                                engine::Delegate<> onAffirmativeButtonClicked,
                                const std::string& affirmativeButtonText,
                                const std::string& titleText, Icon icon,
                                engine::Delegate<> onDismissiveButtonClicked,
                                const std::string& dismissiveButtonText);
  // A prepared alert: hidden; callers that want it modal initialise it and ShowModal.
  static DialogAlert* CreateAlert();

  // ---- loading ----
  // The loading dialog of a scenario load, shown modal and remembered.
  static DialogLoading* ShowLoading(const std::string& scenario, const std::string& levelMode);
  // The loading dialog ShowLoading made last; none once that dialog is gone.
  static DialogLoading* LoadingDialog();

  // ---- progress (made in DialogManagerProgress.cpp) ----
  // Every progress dialog is shown modal.
  static DialogProgress* ShowProgressLinear(const std::string& bodyText);
  static DialogProgress* ShowProgressLinear(const std::string& bodyText,
                                            const std::string& titleText, Icon icon,
                                            bool startStationaryAtZero = false);
  static DialogProgress* CreateProgressLinear();
  static DialogProgress* ShowProgressCircular(const std::string& bodyText);
  static DialogProgress* ShowProgressCircular(const std::string& bodyText,
                                              const std::string& titleText, Icon icon,
                                              bool startStationaryAtZero = false);
  // From the dedicated "Dialogs/DialogProgress" template.
  static DialogProgress* CreateProgressCircular();
  static DialogProgressQuorvantaLogo* ShowProgressQuorvanta(const std::string& bodyText);
  static DialogProgressQuorvantaLogo* ShowProgressQuorvanta(const std::string& bodyText,
                                                            const std::string& titleText, Icon icon,
                                                            bool animateInOut = false,
                                                            bool startStationaryAtZero = true,
                                                            float backgroundAlpha = 0.5f);
  static DialogProgressQuorvantaLogo* CreateProgressQuorvanta(bool animateInOut = false);
  static DialogProgressWelcomeScreen* ShowProgressWelcomeScreen(const std::string& bodyText,
                                                                const std::string& titleText,
                                                                Icon icon);
  // An empty address starts no download and shows no picture; otherwise the picture is
  // shown when it arrives, the dialog being shown at once.
  static DialogProgressWelcomeScreen* ShowProgressWelcomeScreen(const std::string& bodyText,
                                                                const std::string& titleText,
                                                                Icon icon,
                                                                const std::string& screenshotURL);
  static DialogProgressWelcomeScreen* CreateProgressWelcomeScreen();

  // ---- lists ----
  static DialogSimpleList* ShowSimpleList(const Texts& options,
                                          engine::Delegate<int32_t> onItemClick);
  // The texts are translated; the callback gets the index in `options`.
  static DialogSimpleList* ShowSimpleList(const Texts& options,
                                          engine::Delegate<int32_t> onItemClick,
                                          const std::string& titleText, Icon icon);
  static DialogSimpleList* ShowSimpleList(std::shared_ptr<OptionDataList> optionDataList,
                                          engine::Delegate<int32_t> onItemClick);
  static DialogSimpleList* ShowSimpleList(std::shared_ptr<OptionDataList> optionDataList,
                                          engine::Delegate<int32_t> onItemClick,
                                          const std::string& titleText, Icon icon);
  static DialogSimpleList* CreateSimpleList();

  static DialogCheckboxList* ShowCheckboxList(const Texts& options,
                                              engine::Delegate<Flags> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText = "OK");
  static DialogCheckboxList* ShowCheckboxList(const Texts& options,
                                              engine::Delegate<Flags> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              const std::string& titleText, Icon icon);
  static DialogCheckboxList* ShowCheckboxList(const Texts& options,
                                              engine::Delegate<Flags> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              const std::string& titleText, Icon icon,
                                              engine::Delegate<> onDismissiveButtonClicked,
                                              const std::string& dismissiveButtonText,
                                              Flags presets = nullptr);
  static DialogCheckboxList* CreateCheckboxList();

  // A radio list needs an option: with none it is not shown (logged) and gives none.
  static DialogRadioList* ShowRadioList(const Texts& options,
                                        engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText = "OK");
  static DialogRadioList* ShowRadioList(const Texts& options,
                                        engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText,
                                        int32_t selectedIndexStart);
  static DialogRadioList* ShowRadioList(const Texts& options,
                                        engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon);
  static DialogRadioList* ShowRadioList(const Texts& options,
                                        engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon,
                                        int32_t selectedIndexStart);
  static DialogRadioList* ShowRadioList(const Texts& options,
                                        engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon,
                                        engine::Delegate<> onDismissiveButtonClicked,
                                        const std::string& dismissiveButtonText,
                                        int32_t selectedIndexStart = 0);
  static DialogRadioList* CreateRadioList();

  // ---- pickers ----
  static DialogTimePicker* ShowTimePicker(PickerDateTime time,
                                          engine::Delegate<PickerDateTime> onAffirmativeClicked);
  static DialogTimePicker* ShowTimePicker(PickerDateTime time,
                                          engine::Delegate<PickerDateTime> onAffirmativeClicked,
                                          engine::Color accentColor);
  static DialogDatePicker* ShowDatePicker(int32_t year, int32_t month, int32_t day,
                                          engine::Delegate<PickerDateTime> onAffirmativeClicked);
  static DialogDatePicker* ShowDatePicker(int32_t year, int32_t month, int32_t day,
                                          engine::Delegate<PickerDateTime> onAffirmativeClicked,
                                          engine::Color accentColor);
  static DialogDatePicker* ShowDatePicker(int32_t year, int32_t month, int32_t day,
                                          engine::Delegate<PickerDateTime> onAffirmativeClicked,
                                          engine::Delegate<> onDismissiveClicked,
                                          engine::Color accentColor);
  static DialogDatePicker* CreateDatePicker();
  static DialogLocalePicker* ShowLocalePicker(
      engine::Delegate<std::vector<int32_t>> onAffirmativeClicked,
      std::vector<int32_t> initSelections, engine::Delegate<> onDismissiveClicked = {});
  // The UI kit's teal 500, the pickers' default accent.
  static engine::Color kitAccentColor();

  // ---- prompts ----
  // One text field labelled `firstFieldName`, refusing an empty text; the callback is the
  // field's own response and gets its text.
  static DialogPrompt* ShowPrompt(const std::string& firstFieldName,
                                  engine::Delegate<std::string> onAffirmativeButtonClicked,
                                  const std::string& affirmativeButtonText,
                                  const std::string& titleText, Icon icon,
                                  engine::Delegate<> onDismissiveButtonClicked,
                                  const std::string& dismissiveButtonText);
  static DialogPrompt* ShowPrompt(const std::string& firstFieldName,
                                  engine::Delegate<std::string> onAffirmativeButtonClicked,
                                  const std::string& defaultText,
                                  const std::string& affirmativeButtonText,
                                  const std::string& titleText, Icon icon,
                                  engine::Delegate<> onDismissiveButtonClicked,
                                  const std::string& dismissiveButtonText);
  static DialogPrompt* ShowPrompt(DialogPrompt::Fields fields,
                                  const std::string& affirmativeButtonText,
                                  const std::string& titleText, Icon icon,
                                  engine::Delegate<> onDismissiveButtonClicked,
                                  const std::string& dismissiveButtonText);
  static DialogPrompt* ShowPrompt(
      DialogPrompt::Fields fields,
      engine::Delegate<DialogPrompt::Answers> onAffirmativeButtonClicked,
      const std::string& affirmativeButtonText, const std::string& titleText, Icon icon,
      engine::Delegate<> onDismissiveButtonClicked, const std::string& dismissiveButtonText);
  static DialogPrompt* CreatePrompt();

  // ---- toasts ----
  // A short message that needs no answer: logged and kept in toasts() in order.
  static void ShowToast(const std::string& text);
  static const std::vector<std::string>& toasts();

  // ---- custom ----
  // A copy of the template at `path` and its T component; nothing else is done.
  template <class T>
  static T* CreateCustomDialog(std::string_view path) {
    engine::SceneObject* copy = MakeDialogObject(path);
    return copy ? copy->GetComponent<T>() : nullptr;
  }

  // ---- area and VR ----
  // The manager's rectangle, cached on the instance; none without a manager.
  static engine::RectTransform* rectTransform();
  // The dialog area's size; none without a manager.
  static std::optional<engine::Vector2> areaSize();
  // VR: the target becomes 0.5 in front of the UI camera.
  static void UpdateVRPosition();
  // Turns the manager into the VR dialog canvas: under `parent` at its origin, a
  // world-space canvas 500 x 500 at scale 0.001 (half a world unit wide).
  void SetUpForVR(engine::Transform* parent);
  // Binds the manager to its canvas: without one set, it moves under "Alert Canvas" (on
  // the layer "VR_UI") or else under "Main UI" and takes the outermost canvas above it;
  // then it is stretched over that canvas at scale 1.
  void InitDialogSystem();

  // ---- modal state, for the authored UI drawn below the dialogs ----
  // Called with true when a dialog is shown (the authored UI stops taking input) and with
  // false when one is hidden or the loading screen ends.
  using ModalListener = std::function<void(bool shown)>;
  static void AddModalListener(ModalListener listener);
  static void RaiseModal(bool shown);
  // Called when the learner has passed the welcome screen.
  static void AddWelcomeListener(std::function<void()> listener);
  static void RaiseWelcomeCompleted();

  // Registers the generic dialog template (its child parts) unless one is registered.
  static void RegisterDefaultTemplates();
  // The parts of a dialog under `root`: icon, title and close, then `bodyParts` in order,
  // the scrolled content and the three buttons.
  static void BuildDialogParts(engine::SceneObject& root,
                               std::initializer_list<const char*> bodyParts = {});

  void Start() override;
  void LateUpdate() override;

 private:
  // A copy of the template under the manager (at the scene root without one).
  static engine::SceneObject* MakeDialogObject(std::string_view path);
  // A copy of the generic template with the kind added and the base Initialize run.
  template <class T>
  static T* CreateKind(std::string_view path = kDialogTemplate);

  engine::Ref<engine::RectTransform> cachedRect_;
};

}  // namespace Quorvanta::UI
