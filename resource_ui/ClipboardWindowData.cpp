#include "resource_ui/ClipboardWindowData.h"

#include "core/ActivityContext.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Json.h"
#include "platform/LearningResource.h"
#include "resource_ui/ClipboardWindowView.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/IAssessable.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

std::shared_ptr<ImageData> ClipboardWindowData::icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::CLIPBOARD_CHECK);
}

ClipboardWindowView* ClipboardWindowData::clipboardView() const {
  return dynamic_cast<ClipboardWindowView*>(resourceElement.get());
}

void ClipboardWindowData::Initialize() {
  ResourceWindowData::Initialize();
  // A window inside another window leaves the report to the outer one, which counts the
  // same questions: a chain of nested windows otherwise searched its whole subtree at each
  // level.
  if (resourceWindow() != nullptr) return;
  // A window without scored questions has nothing to report yet; sending its empty attempt
  // here would replace the one the scenario's other assessment already sent.
  if (!GetChildAssesables(true).empty()) UpdateAttempt();
}

std::vector<InteractionSystem::AnswerAttempt> ClipboardWindowData::Attempts() const {
  std::vector<InteractionSystem::AnswerAttempt> attempts;
  for (const auto& scored : GetChildAssesables(true)) {
    for (auto& attempt : scored->AnswerAttempts())
      attempts.push_back(std::move(attempt));
  }
  return attempts;
}

std::string ClipboardWindowData::AttemptsJson(
    const std::vector<InteractionSystem::AnswerAttempt>& attempts) {
  engine::Json list = engine::Json::array();
  for (const auto& attempt : attempts) {
    engine::Json entry;
    entry["id"] = attempt.id;
    entry["answer"] = attempt.answer;
    entry["answerStatus"] =
        attempt.answerStatus ? engine::Json(*attempt.answerStatus) : engine::Json(nullptr);
    list.push_back(std::move(entry));
  }
  return engine::DumpJson(list);
}

void ClipboardWindowData::UpdateAttempt() {
  const auto attempts = Attempts();
  if (const auto resource = ActivityContext::currentLearningResource())
    resource->UpdateAttempt(PercentComplete(), Score(), AttemptsJson(attempts));
  if (ClipboardWindowView* view = clipboardView()) view->UpdateAssessmentFooter(&attempts);
}

void ClipboardWindowData::Draw() {
  WindowKinds::DrawWindow(*this, [](engine::SceneObject& made) -> ResourceWindowView* {
    return made.AddComponent<ClipboardWindowView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
