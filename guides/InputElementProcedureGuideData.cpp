/*
 * Runs an input that is answered by walking a guide, and holds the button state that the view
 * copies. Press is the entry: StartProcedureGuide either launches the guide window towards a
 * target card or, in assessment mode, prepares an attempt and turns the button into a submit
 * button, so that the next press scores it. Both ways end in OnPGCompleted, which records the
 * answer. submitOnPress_ tells the two kinds of press apart, and newAttempt is shared with the
 * action-object controller between them.
 */
#include "guides/InputElementProcedureGuideData.h"

#include "core/ActivityContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/InputElementProcedureGuideView.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "interaction/ActionObjectController.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/inputs/EndAssessmentDialog.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// Registers the record kind during static initialisation, so no set-up call is needed.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<InputElementProcedureGuideData>(
      "InputElementProcedureGuideData");
  return true;
}();

bool Assessment() {
  return CurrentLevelMode() == WebPlatform::LevelMode::assessment;
}

}  // namespace

// A property that is there but holds no data counts as absent too.
std::string InputElementProcedureGuideData::assessmentActionId() const {
  auto stored = GetPropertyData<StringPropertyData>("assessmentActionId");
  return stored && stored->data ? *stored->data : std::string();
}

void InputElementProcedureGuideData::Initialize() {
  InputElementData::Initialize();
  if (auto goals = actionObject()) goals->Initialize();
}

void InputElementProcedureGuideData::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    InputElementView::BuildFrame(root);
    engine::Transform* content = root.transform()->Find("WindowElement/Content");
    engine::SceneObject* made = CreateUIObject("Button", content);
    static_cast<engine::RectTransform*>(made->transform())
        ->sizeDelta(engine::Vector2(0.0f, InputElementView::kMinHeight));
    CreateImage(made->transform(), QuorvantaButton::backgroundRoute);
    CreateText(made->transform(), QuorvantaButton::textRoute, kStart);
    // The view's LockAnswer switches this group; without it, locking has no effect.
    made->AddComponent<engine::CanvasGroup>();
    made->AddComponent<QuorvantaButton>();
  });
}

void InputElementProcedureGuideData::Draw() {
  DrawInputView<InputElementProcedureGuideView>(kTemplate, &RegisterTemplate);
}

InputElementProcedureGuideView* InputElementProcedureGuideData::guideView() const {
  return dynamic_cast<InputElementProcedureGuideView*>(resourceElement.get());
}

bool InputElementProcedureGuideData::buttonInteractable() const {
  return procedureGuide() != nullptr;
}

// The state goes into the record first, so a view drawn later still picks it up in its own
// RefreshButton.
void InputElementProcedureGuideData::SetButton(const char* text, const char* color) {
  buttonText_ = Globalization::GlobalizationController::Instance()->GetTranslation(text);
  buttonColor_ = color;
  if (InputElementProcedureGuideView* view = guideView()) view->RefreshButton();
}

void InputElementProcedureGuideData::Press() {
  if (!buttonInteractable()) return;
  if (submitOnPress_) {
    // A submit has no end card, so the id is empty and the score alone decides; without an attempt
    // an empty answer list is scored.
    OnPGCompleted(EndAssessmentDialog::GetScore(newAttempt ? newAttempt->answers : "[]"), "");
    return;
  }
  StartProcedureGuide();
}

void InputElementProcedureGuideData::StartProcedureGuide() {
  // The model's state holds one window, so a guide started by another input blocks this start too.
  if (ProcedureGuideModel::Get().state().window != nullptr) return;
  auto guide = procedureGuide();
  if (Assessment()) {
    SetButton(kSubmit, "Highlight 1");
    if (auto goals = actionObject()) goals->TransitionToExpectedState();
    const auto& resource = ActivityContext::currentLearningResource();
    // The launch never sets the current resource id; the attempt takes the resource's
    // version id.
    newAttempt = std::make_shared<WebPlatform::Attempt>(
        resource ? resource->learning_resource_version_id : std::string(), 0.0f, 0.0f, "");
    // The controller gets the same attempt object, so what it writes there is what Press scores
    // later.
    if (auto* controller = InteractionSystem::ActionObjectController::Instance()) {
      controller->SetAssessmentParameter(newAttempt, assessmentActionId());
    }
    submitOnPress_ = true;
    return;
  }
  if (guide == nullptr) return;
  // The answer key wins over the add-on's own card: with key "c7" and add-on "c3" the target is
  // "c7", with no key it is "c3", and with neither it is empty and the start is refused below.
  const std::string target =
      correctAnswer().empty() ? guide->answerId.value_or("") : correctAnswer();
  UIRootLoader* loader = UIRootLoader::Instance();
  auto window = std::dynamic_pointer_cast<ProcedureGuideWindowData>(
      loader ? loader->GetSceneData(guide->key) : nullptr);
  if (window == nullptr || target.empty() || window->FindDescendentById(target) == nullptr) {
    engine::Log::Warning("The procedure guide of \"" + label() +
                         "\" has no guide or no target in it; it is not started");
    return;
  }
  if (auto goals = actionObject()) goals->TransitionToExpectedState();
  // Held weakly, so a running guide does not keep a removed input alive; its end is then ignored.
  std::weak_ptr<UIData> weak = weak_from_this();
  // Set before the launch, so that a guide ending within the call has the last word on the button
  // through OnPGCompleted.
  SetButton(kInProgress, "Highlight 1");
  guide->StartProcedureGuide(target, [weak](float score, const std::string& endId) {
    if (auto self = std::dynamic_pointer_cast<InputElementProcedureGuideData>(weak.lock())) {
      self->OnPGCompleted(score, endId);
    }
  });
  // If the model does not hold this window now, no guide is under way and the button must be
  // usable as a start again.
  if (ProcedureGuideModel::Get().state().window != window) SetButton(kStart, "Primary 1");
}

void InputElementProcedureGuideData::OnPGCompleted(float score, const std::string& answerId) {
  // Keeps the record alive to the end of the call, as newAttempt is still read after Answered.
  const auto keep = shared_from_this();
  if (!submitOnPress_) SetButton(kStart, "Primary 1");
  // Only a full score counts as right: 1.0 passes, 0.9 does not.
  Answered(answerId, score >= 1.0f);
  if (Assessment())
    EndAssessmentDialog::ShowFeedbackDialog(newAttempt ? newAttempt->answers : "[]");
}

}  // namespace Quorvanta::UI::ResourceUI
