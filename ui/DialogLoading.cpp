/*
 * Builds the modal loading dialog and holds what it displays. ShowLoading copies the template,
 * adds the component, fills in the two title lines, shows the dialog and records it for current().
 * The setters store state, and those for the two lines also rebuild the title. Caption dots and
 * picture fade are worked out from unscaled time on each call of caption() and bodyImageAlpha(),
 * so no timer has to be advanced here.
 */
#include "ui/DialogLoading.h"

#include <algorithm>
#include <cmath>

#include "core/JsonLoaderObject.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogLoading) {
  engine::RegisterClass<DialogLoading>("Quorvanta.UI.DialogLoading", kSystemModule, registry)
      .Base<MaterialDialog>()
      .Method("StartSimButtonClicked", &DialogLoading::StartSimButtonClicked);
}

namespace {
// One reference shared by ShowLoading and current(). A later ShowLoading overwrites it, so an
// earlier dialog can then be reached only through the pointer its caller kept.
engine::Ref<DialogLoading>& CurrentDialog() {
  static engine::Ref<DialogLoading> current;
  return current;
}
}  // namespace

void DialogLoading::RegisterDefaultTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::Resources::RegisterTemplate(kTemplate, [](engine::SceneObject& root) {
    DialogManager::BuildDialogParts(root, {"Scenario", "LevelMode", "Description", "BodyImage",
                                           "ProgressBar", "Caption", "StartSim"});
  });
}

DialogLoading* DialogLoading::ShowLoading(const std::string& scenario,
                                          const std::string& levelMode) {
  RegisterDefaultTemplate();
  engine::SceneObject* original = engine::Resources::LoadTemplate(kTemplate);
  if (original == nullptr) return nullptr;
  engine::Transform* parent = nullptr;
  if (engine::Application::isVR()) {
    if (engine::SceneObject* area = engine::SceneObject::Find(kVRParent))
      parent = area->transform();
  }
  // Reached outside VR, and in VR when the loading area's parent object is not found. If there is
  // no manager either, the copy is made without a parent.
  if (parent == nullptr) {
    if (DialogManager* manager = DialogManager::Instance()) parent = manager->transform();
  }
  if (parent == nullptr)
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  engine::SceneObject* copy = engine::Instantiate(original, parent, false);
  if (copy == nullptr) return nullptr;
  copy->name("DialogLoading");
  auto* dialog = copy->AddComponent<DialogLoading>();
  // Must come before ShowModal, because the base Initialize leaves the dialog hidden.
  dialog->Initialize(scenario, levelMode);
  dialog->ShowModal();
  CurrentDialog() = dialog;
  return dialog;
}

DialogLoading* DialogLoading::current() {
  return CurrentDialog().get();
}

void DialogLoading::Initialize(const std::string& scenario, const std::string& levelMode) {
  MaterialDialog::Initialize(0.5f);
  SetScenario(scenario);
  SetLevelMode(levelMode);
  // Both setters return early on an empty text, so with two empty arguments this call alone puts
  // the default scenario line in the title.
  UpdateTitle();
}

void DialogLoading::UpdateTitle() {
  std::string title = scenario_;
  // Scenario "Harbour" with mode "Exam" gives "Harbour - Exam"; an empty mode leaves just
  // "Harbour".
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
  // The clock restarts only when the text changes, so setting the same text every frame does not
  // hold the dots at zero.
  if (text != loadingText_) loadingTextSince_ = engine::Time::unscaledTime();
  loadingText_ = text;
}

std::string DialogLoading::caption() const {
  if (loadingText_.empty()) return {};
  // A little slack so that a frame landing on a step boundary counts as past it.
  const float elapsed = std::max(0.0f, engine::Time::unscaledTime() - loadingTextSince_) + 1e-4f;
  // The time within the current cycle: 0.75 s after the text was set, elapsed is 0.7501, one whole
  // cycle of 0.6 is taken off, and 0.1501 / 0.15 gives one dot.
  const float phase = elapsed - kDotCycleSeconds * std::floor(elapsed / kDotCycleSeconds);
  const int dots = static_cast<int>(phase / 0.15f);
  // The clamp keeps rounding at the end of a cycle from adding a fourth dot.
  return loadingText_ + std::string(static_cast<size_t>(std::clamp(dots, 0, 3)), '.');
}

void DialogLoading::SetProgress(float value) {
  // NaN is tested first because std::clamp would return it unchanged.
  progress_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void DialogLoading::SetBodyImage(engine::Texture2D* texture) {
  bodyImage_ = texture;
  showingLogo_ = texture == nullptr;
  bodyImageSince_ = engine::Time::unscaledTime();
  // A texture of zero height gets the ratio 1 instead of a division by zero; 1920 x 1080 gives
  // about 1.78.
  bodyImageAspect_ =
      texture != nullptr && texture->height() > 0
          ? static_cast<float>(texture->width()) / static_cast<float>(texture->height())
          : 1.0f;
}

float DialogLoading::bodyImageAlpha() const {
  // A picture that no longer exists counts as opaque, like the logo. Otherwise alpha grows
  // linearly, so 0.25 s after SetBodyImage it is 0.5.
  if (showingLogo_ || bodyImage_.get() == nullptr) return 1.0f;
  const float elapsed = engine::Time::unscaledTime() - bodyImageSince_;
  return std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
}

void DialogLoading::ShowStartSim() {
  progress_ = 1.0f;
  progressBarColor_ = "Highlight 2";
  startSimShown_ = true;
}

void DialogLoading::StartSimButtonClicked() {
  Hide();
}

void DialogLoading::Hide() {
  // A dialog that is not shown does nothing here, so it does not activate the guide card either.
  if (!isShown()) return;
  if (engine::Application::isVR()) {
    if (Json::JsonLoaderObject* loader = Json::JsonLoaderObject::Instance()) loader->FirstPGCard();
  }
  blocksInput_ = false;
  MaterialDialog::Hide();
}

}  // namespace Quorvanta::UI
