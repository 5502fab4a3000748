/*
 * Runs the loading screen from creation to fade-out. ShowLoading makes the object from a template,
 * initialises it, shows it modally and records it as the current dialog; the loader then feeds it
 * texts, progress and pictures, which are mostly kept as plain state for a presenter to read
 * through the getters. Time-based values such as the caption dots and the picture's alpha are
 * worked out from the unscaled clock when set or read, not by a running animation. Hide ends the
 * screen and tells the dialog manager's listeners.
 */
#include "ui/dialogs/DialogLoading.h"

#include <algorithm>
#include <cmath>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogLoading) {
  engine::RegisterClass<DialogLoading>("Quorvanta.UI.DialogLoading", kSystemModule, registry)
      .Base<MaterialDialog>()
      .Method("StartSimButtonClicked", &DialogLoading::StartSimButtonClicked)
      .Method("CloseButtonClicked", &DialogLoading::CloseButtonClicked);
}

namespace {
// Holds a handle that does not keep the dialog alive, so it reads null once the dialog is
// destroyed.
engine::Ref<DialogLoading>& CurrentDialog() {
  static engine::Ref<DialogLoading> current;
  return current;
}
}  // namespace

void DialogLoading::RegisterDefaultTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using engine::UIFactory::CreateUIObject;
    // Object names are part of the contract here: Initialize and ShowStartSim look up "StartSim",
    // and the layout passes look up "Background" and "Background/Mask/Image" by path.
    DialogManager::BuildDialogParts(root, {"Scenario", "LevelMode", "LoadingText", "Progress"});
    engine::SceneObject* background = CreateUIObject("Background", root.transform());
    CreateUIObject("Description", background->transform());
    engine::SceneObject* mask = CreateUIObject("Mask", background->transform());
    CreateUIObject("Image", mask->transform());
    engine::UIFactory::CreateButton(root.transform(), "StartSim", "Start Simulation");
  });
}

DialogLoading* DialogLoading::ShowLoading(const std::string& scenario,
                                          const std::string& levelMode) {
  RegisterDefaultTemplate();
  engine::SceneObject* original = engine::Resources::LoadTemplate(kTemplate);
  if (original == nullptr) return nullptr;
  engine::Transform* parent = nullptr;
  // The parent is chosen in steps: the VR area if it exists, then the dialog manager, then none,
  // which puts the dialog at the scene root after a warning.
  if (engine::Application::isVR()) {
    if (engine::SceneObject* area = engine::SceneObject::Find(kVRParent))
      parent = area->transform();
  }
  if (parent == nullptr) {
    if (DialogManager* manager = DialogManager::Instance()) parent = manager->transform();
  }
  if (parent == nullptr)
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  engine::SceneObject* copy = engine::Instantiate(original, parent, false);
  if (copy == nullptr) return nullptr;
  copy->name("DialogLoading");
  auto* dialog = copy->AddComponent<DialogLoading>();
  dialog->Initialize(scenario, levelMode);
  dialog->ShowModal();
  // Recorded last, so a failed creation leaves the previous handle as it was.
  CurrentDialog() = dialog;
  return dialog;
}

DialogLoading* DialogLoading::current() {
  return CurrentDialog().get();
}

void DialogLoading::Initialize(const std::string& scenario, const std::string& levelMode) {
  MaterialDialog::Initialize(0.5f);
  progress_ = 0.0f;
  // Both setters ignore an empty text, so an empty scenario keeps the default "Loading Simulation"
  // in the title.
  SetScenario(scenario);
  SetLevelMode(levelMode);
  loadingText_.clear();
  caption_.clear();
  auto* globalization = Globalization::GlobalizationController::Instance();
  description_ = globalization ? globalization->GetTranslation(kDefaultDescription)
                               : std::string(kDefaultDescription);
  // The click handlers hold this handle and test it, so a click that arrives after the dialog is
  // destroyed does nothing.
  engine::Ref<DialogLoading> self = this;
  if (engine::SceneObject* start = DialogLayout::Child(sceneObject(), "StartSim")) {
    if (auto* button = start->GetComponent<engine::Button>())
      button->onClick.AddListener(this, [self] {
        if (self) self->StartSimButtonClicked();
      });
    start->SetActive(false);
  }
  startSimShown_ = false;
  if (closeButton) {
    if (auto* button = closeButton->GetComponent<engine::Button>()) {
      // Listeners already on the close button are dropped first, so that a click asks to leave the
      // simulation and does nothing else.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(this, [self] {
        if (self) self->CloseButtonClicked();
      });
    }
  }
  UpdateTitle();
  SetDirty();
}

void DialogLoading::UpdateTitle() {
  std::string title = scenario_;
  // "Crane" and "Expert" give "Crane - Expert"; with an empty scenario the level mode stands
  // alone, without the dash.
  if (!levelMode_.empty()) title += title.empty() ? levelMode_ : " - " + levelMode_;
  SetTitle(title);
}

void DialogLoading::SetScenario(const std::string& text) {
  if (text.empty()) return;
  scenario_ = text;
  UpdateTitle();
}

void DialogLoading::SetLevelMode(const std::string& text) {
  if (text.empty()) return;
  levelMode_ = text;
  UpdateTitle();
}

void DialogLoading::SetDescription(const std::string& text) {
  if (!text.empty()) description_ = text;
}

void DialogLoading::SetLoadingText(const std::string& text) {
  loadingText_ = text;
  const float now = engine::Time::unscaledTime();
  // A little slack so that a frame landing on a step boundary counts as past it.
  const float elapsed = now - updateTime_ + 1e-4f;
  std::string dots;
  // Tested from the longest time down, so the first match decides: 0.32 s into the cycle gives
  // "..", while 0.7 s gives no dots and starts a new cycle now.
  if (elapsed >= kDotCycleSeconds) {
    updateTime_ = now;
  } else if (elapsed >= 0.45f) {
    dots = "...";
  } else if (elapsed >= 0.3f) {
    dots = "..";
  } else if (elapsed >= 0.15f) {
    dots = ".";
  }
  caption_ = text.empty() ? std::string() : text + dots;
  SetDirty();
}

void DialogLoading::SetProgress(float value) {
  // NaN fails both comparisons inside std::clamp and would come out unchanged, so it is turned
  // into 0 first.
  progress_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void DialogLoading::SetBodyImage(engine::Texture2D* texture) {
  bodyImage_ = texture;
  showingLogo_ = texture == nullptr;
  bodyImageSince_ = engine::Time::unscaledTime();
  // The height test avoids a division by zero; a texture without height counts as square.
  bodyImageAspect_ =
      texture != nullptr && texture->height() > 0
          ? static_cast<float>(texture->width()) / static_cast<float>(texture->height())
          : 1.0f;
}

// Computed afresh on each read: 0.2 s after the picture was set, the alpha is 0.2 / 0.5 = 0.4. The
// logo skips the fade.
float DialogLoading::bodyImageAlpha() const {
  if (showingLogo_ || bodyImage_.get() == nullptr) return 1.0f;
  const float elapsed = engine::Time::unscaledTime() - bodyImageSince_;
  return std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
}

void DialogLoading::ShowStartSim() {
  progress_ = 1.0f;
  progressBarColor_ = "Highlight 2";
  // Set even when the template has no "StartSim" part, so startSimShown() tells the state and not
  // whether a button is visible.
  startSimShown_ = true;
  if (engine::SceneObject* start = DialogLayout::Child(sceneObject(), "StartSim"))
    start->SetActive(true);
}

void DialogLoading::Show() {
  MaterialDialog::Show();
  // No slide and no dimmed background: the dialog stands in place, filling its parent.
  DialogAnimator* animator = dialogAnimator();
  // The animator's tweens are ended before the position is written, or a slide begun by the base
  // Show would move the dialog again.
  engine::TweenManager::Instance().EndAll(animator);
  if (engine::RectTransform* self = rectTransform()) self->anchoredPosition(engine::Vector2(0, 0));
  if (engine::CanvasGroup* background = backgroundCanvasGroup()) {
    background->alpha(0.0f);
    background->blocksRaycasts(false);
  }
  FillParent();
  // Modal as it is, the loading dialog keeps its close button: leaving is always possible.
  if (closeButton) closeButton->SetActive(true);
}

void DialogLoading::StartSimButtonClicked() {
  Hide();
}

void DialogLoading::CloseButtonClicked() {
  ScenarioStages::RequestLeave();
}

void DialogLoading::Hide() {
  // A dialog that is not shown skips the VR card and the fade, but the two events after this block
  // are raised all the same.
  if (isShown()) {
    if (engine::Application::isVR()) {
      ScenarioStages::ActivateFirstCard();
    }
    blocksInput_ = false;
    MaterialDialog::Hide();
    // The base hide destroys the dialog after 0.5 s; the loading dialog fades in place
    // over that time instead of sliding (this tween steps after the slide's, so the
    // position it writes wins).
    engine::Ref<engine::CanvasGroup> group = canvasGroup();
    engine::Ref<engine::RectTransform> rect = rectTransform();
    engine::TweenSpec<float> fade;
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.duration = kFadeSeconds;
    fade.owner = this;
    fade.onUpdate = [group, rect](float alpha) {
      if (group) group->alpha(alpha);
      if (rect) rect->anchoredPosition(engine::Vector2(0, 0));
    };
    engine::TweenManager::Instance().Start(std::move(fade));
  }
  // The loading screen is over for the authored UI whether or not it was ever blocked.
  DialogManager::RaiseWelcomeCompleted();
  DialogManager::RaiseModal(false);
}

// Uses a tween from 0 to 1 purely as a timer. It then calls the base Hide by name, bypassing this
// class's override: no VR card, no fade in place and no events to the dialog manager's listeners.
void DialogLoading::HideDelayed() {
  engine::TweenSpec<float> wait;
  wait.from = 0.0f;
  wait.to = 1.0f;
  wait.duration = 0.5f;
  wait.owner = this;
  engine::Ref<DialogLoading> self = this;
  wait.onComplete = [self] {
    if (self) self->MaterialDialog::Hide();
  };
  engine::TweenManager::Instance().Start(std::move(wait));
}

void DialogLoading::Error(const std::string& errorText,
                          engine::Delegate<> onAffirmativeButtonClicked,
                          const std::string& affirmativeButtonText,
                          engine::Delegate<> onDismissiveButtonClicked,
                          const std::string& dismissiveButtonText) {
  SetLoadingText(errorText);
  progressBarColor_ = "Highlight 3";
  // The buttons live in the generic row the template carries.
  SetButtons(std::move(onAffirmativeButtonClicked), affirmativeButtonText,
             std::move(onDismissiveButtonClicked), dismissiveButtonText);
}

void DialogLoading::SetTitle(const std::string& text) {
  engine::Log::Info(text);
  MaterialDialog::SetTitle(text);
  SetDirty();
}

// Keeps at least 30 for the button row, even when the base reports less.
float DialogLoading::buttonsContainerHeight() const {
  return std::max(30.0f, MaterialDialog::buttonsContainerHeight());
}

// Called after the base work in Show and in both layout passes, so that the stretch overrides the
// size and position the base gave the dialog.
void DialogLoading::FillParent() {
  if (engine::RectTransform* self = rectTransform()) {
    DialogLayout::Stretch(*self, 0, 0, 0, 0);
  }
}

void DialogLoading::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  FillParent();
  if (engine::RectTransform* image =
          DialogLayout::Rect(DialogLayout::Child(sceneObject(), "Background/Mask/Image")))
    DialogLayout::Stretch(*image, 0, 0, 0, 0);
}

void DialogLoading::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  FillParent();
  engine::RectTransform* self = rectTransform();
  engine::RectTransform* background =
      DialogLayout::Rect(DialogLayout::Child(sceneObject(), "Background"));
  if (self == nullptr || background == nullptr) return;
  const float h = RectTransformExtension::GetProperSize(self).y;
  // The smallest of the three wins: a height of 1000 gives 450, 600 gives 300 (half), and 400
  // gives 140. The last term takes over below 520 and keeps 260 free for the other parts.
  background->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        std::min({450.0f, h * 0.5f, h - 260.0f}));
}

}  // namespace Quorvanta::UI
