// The progress entry points of the dialog manager.

#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UITemplates.h"
#include "platform/assets/AssetBridge.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogProgressQuorvantaLogo.h"
#include "ui/dialogs/DialogProgressWelcomeScreen.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

namespace {
// Makes the progress dialogs and shows them modally. A Show call has its Create counterpart copy a
// template and attach the dialog kind, then fills in the texts, icon and start state, and only
// then shows the result. Creation can fail, so a null dialog travels through these steps untouched
// and reaches the caller, who must check for it. The Create functions stop before the texts are
// set and nothing is shown, which leaves both to their caller.
constexpr const char* kProgressTemplate = "Dialogs/DialogProgress";

// A copy of the template under the manager with the kind added (none when it cannot be
// made); the kind's own Initialize binds the parts.
template <class T>
T* MakeKind(std::string_view path) {
  // Both templates are registered before the copy is made, whichever path was asked for, so the
  // first progress dialog needs no earlier setup call.
  DialogTemplates::RegisterDefaults();
  // The check keeps a template already registered under this path instead of replacing it with the
  // built one.
  if (!engine::Resources::HasTemplate(kProgressTemplate))
    engine::RegisterUITemplate(kProgressTemplate, [](engine::SceneObject& root) {
      DialogTemplates::BuildDialogParts(root);
    });
  DialogManager* manager = DialogManager::Instance();
  // A missing manager is only logged: the copy is then made with a null parent and the dialog
  // still works its way to the caller.
  if (manager == nullptr)
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  engine::SceneObject* copy =
      DialogTemplates::Make(path, manager ? manager->sceneObject() : nullptr);
  if (copy == nullptr) return nullptr;
  // A template may already carry the component; adding one only when it is absent avoids two of
  // the same kind on one object.
  T* dialog = copy->GetComponent<T>();
  if (dialog == nullptr) dialog = copy->AddComponent<T>();
  // The qualified name selects the base class version, since the kind has an Initialize of its own
  // with other parameters. The 0.5 is fixed here; a caller's backgroundAlpha of 0.8, say, arrives
  // only with the kind's Initialize in ShowInitialized.
  dialog->MaterialDialog::Initialize(0.5f);
  return dialog;
}

template <class T>
T* ShowInitialized(T* dialog, const std::string& bodyText, const std::string& titleText,
                   DialogManager::Icon icon, bool startStationaryAtZero, float backgroundAlpha) {
  if (dialog == nullptr) return nullptr;
  dialog->Initialize(bodyText, titleText, std::move(icon), true, startStationaryAtZero,
                     backgroundAlpha);
  dialog->ShowModal();
  return dialog;
}
}  // namespace

DialogProgress* DialogManager::CreateProgressLinear() {
  return MakeKind<DialogProgress>(kDialogTemplate);
}

DialogProgress* DialogManager::ShowProgressLinear(const std::string& bodyText) {
  return ShowProgressLinear(bodyText, "", nullptr, false);
}

DialogProgress* DialogManager::ShowProgressLinear(const std::string& bodyText,
                                                  const std::string& titleText, Icon icon,
                                                  bool startStationaryAtZero) {
  return ShowInitialized(CreateProgressLinear(), bodyText, titleText, std::move(icon),
                         startStationaryAtZero, 0.5f);
}

DialogProgress* DialogManager::CreateProgressCircular() {
  // Differs from the linear dialog only in the template path; the component type is the same.
  return MakeKind<DialogProgress>(kProgressTemplate);
}

DialogProgress* DialogManager::ShowProgressCircular(const std::string& bodyText) {
  return ShowProgressCircular(bodyText, "", nullptr, false);
}

DialogProgress* DialogManager::ShowProgressCircular(const std::string& bodyText,
                                                    const std::string& titleText, Icon icon,
                                                    bool startStationaryAtZero) {
  return ShowInitialized(CreateProgressCircular(), bodyText, titleText, std::move(icon),
                         startStationaryAtZero, 0.5f);
}

DialogProgressQuorvantaLogo* DialogManager::CreateProgressQuorvanta(bool animateInOut) {
  DialogProgressQuorvantaLogo* dialog = MakeKind<DialogProgressQuorvantaLogo>(kDialogTemplate);
  // Set during creation, so the value is already in place when ShowInitialized runs Initialize and
  // ShowModal.
  if (dialog != nullptr) dialog->animateInOut = animateInOut;
  return dialog;
}

DialogProgressQuorvantaLogo* DialogManager::ShowProgressQuorvanta(const std::string& bodyText) {
  // Unlike the short linear and circular forms, this one passes true for startStationaryAtZero.
  return ShowProgressQuorvanta(bodyText, "", nullptr, false, true, 0.5f);
}

DialogProgressQuorvantaLogo* DialogManager::ShowProgressQuorvanta(const std::string& bodyText,
                                                                  const std::string& titleText,
                                                                  Icon icon, bool animateInOut,
                                                                  bool startStationaryAtZero,
                                                                  float backgroundAlpha) {
  return ShowInitialized(CreateProgressQuorvanta(animateInOut), bodyText, titleText,
                         std::move(icon), startStationaryAtZero, backgroundAlpha);
}

DialogProgressWelcomeScreen* DialogManager::CreateProgressWelcomeScreen() {
  return MakeKind<DialogProgressWelcomeScreen>(kDialogTemplate);
}

DialogProgressWelcomeScreen* DialogManager::ShowProgressWelcomeScreen(const std::string& bodyText,
                                                                      const std::string& titleText,
                                                                      Icon icon) {
  // Passes false for startStationaryAtZero, whereas the overload with a screenshot passes true, so
  // calling that one with an empty address is not equivalent to this.
  return ShowInitialized(CreateProgressWelcomeScreen(), bodyText, titleText, std::move(icon), false,
                         0.5f);
}

DialogProgressWelcomeScreen* DialogManager::ShowProgressWelcomeScreen(
    const std::string& bodyText, const std::string& titleText, Icon icon,
    const std::string& screenshotURL) {
  DialogProgressWelcomeScreen* dialog = CreateProgressWelcomeScreen();
  if (dialog == nullptr) return nullptr;
  dialog->Initialize(bodyText, titleText, std::move(icon), true, true, 0.5f);
  dialog->ShowModal();
  if (!screenshotURL.empty()) {
    // The picture may arrive after the dialog is gone, so the callback captures a Ref and tests it
    // before use, where a raw pointer could dangle.
    engine::Ref<DialogProgressWelcomeScreen> held = dialog;
    WebPlatform::AssetBridge::GetTexture2D(
        screenshotURL,
        [held](engine::Texture2D* texture) {
          if (held) held->SetBodyImage(texture);
        },
        {}, {}, false);
  }
  return dialog;
}

}  // namespace Quorvanta::UI
