/*
 * Holds a question's answers and passes each new one on to whatever depends on it. The key is the
 * answer list of the root loader, searched by answer id, and the attempts are built from that
 * list. An answer enters through Answered, which raises the event, informs the group, updates the
 * current attempt and then refreshes the feedback and the window. The current answer id selects
 * both key entry and attempt, so a page change in the group switches both. DrawInputView makes
 * sure the attempts exist before a view reads them.
 */
#include "resource_ui/elements/inputs/InputElementData.h"

#include <algorithm>
#include <memory>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/LearningResource.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/AnswerAttemptKeying.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/IMultiPageContainer.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace Quorvanta::UI::ResourceUI {

using InteractionSystem::AnswerAttempt;

InputElementView* InputElementData::inputView() const {
  return dynamic_cast<InputElementView*>(resourceElement.get());
}

// With the id "q7" and the suffix "_2" the result is "q7_2". The same record answers to the bare
// "q7" while it is not drawn or has no group.
std::string InputElementData::currentAnswerId() const {
  IUIDataGroup* group = isDrawn() ? uiDataGroup() : nullptr;
  return group ? id + group->AnswerPageSuffix() : id;
}

// The first match wins. The pointer leads into the loader's list, so it must not be kept across a
// change of the key, which may move or remove entries.
const AnswerKey* InputElementData::KeyEntry(const std::string& answerId) {
  const UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  for (const AnswerKey& entry : loader->answers) {
    if (entry.id == answerId) return &entry;
  }
  return nullptr;
}

std::string InputElementData::correctAnswer() const {
  const AnswerKey* entry = KeyEntry(currentAnswerId());
  return entry ? entry->answer : std::string();
}

void InputElementData::correctAnswer(const std::optional<std::string>& answer) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return;
  const std::string answerId = currentAnswerId();
  auto& key = loader->answers;
  if (!answer || answer->empty()) {
    // Removal takes out every entry with this id, whereas an update changes the first one. Neither
    // rebuilds the attempts here.
    std::erase_if(key, [&](const AnswerKey& entry) { return entry.id == answerId; });
  } else {
    auto it = std::find_if(key.begin(), key.end(),
                           [&](const AnswerKey& entry) { return entry.id == answerId; });
    if (it != key.end())
      it->answer = *answer;
    else
      key.push_back({answerId, *answer});
  }
  if (InputElementView* view = inputView()) view->OnAdminEditMode(view->adminEditMode());
}

bool InputElementData::hideLabel() const {
  const auto entry = GetPropertyData<BoolPropertyData>("hideLabel");
  return entry && entry->data;
}

void InputElementData::hideLabel(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>("hideLabel", value));
  if (InputElementView* view = inputView()) view->SetLabel();
}

float InputElementData::points() const {
  const auto entry = GetPropertyData<FloatPropertyData>("points");
  return entry ? entry->data : 1.0f;
}

void InputElementData::points(float value) {
  SetPropertyData(std::make_shared<FloatPropertyData>("points", value));
}

void InputElementData::ClearPoints() {
  DeletePropertyData("points");
}

void InputElementData::Initialize() {
  WindowElementData::Initialize();
  InitializeAnswerAttempts();
}

// The search starts at the parent, so a record that is itself a container does not count as being
// inside one.
bool InputElementData::InsideMultiPageContainer() const {
  for (UIDataPtr up = parent(); up; up = up->parent()) {
    if (dynamic_cast<const IMultiPageContainer*>(up.get())) return true;
  }
  return false;
}

void InputElementData::EnsureAnswerAttempts() {
  if (!attemptsBuilt_) InitializeAnswerAttempts();
}

void InputElementData::InitializeAnswerAttempts() {
  const UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return;
  // Set only once a loader was found, so that a call made too early leaves EnsureAnswerAttempts
  // free to build later.
  attemptsBuilt_ = true;
  answerAttempts = AnswerAttemptKeying::Build(id, loader->answers, InsideMultiPageContainer());
}

// A miss returns the shared scratch_ object, which the next miss overwrites; what is written to it
// never reaches Result. A reference to a stored attempt holds until the attempts are rebuilt.
AnswerAttempt& InputElementData::GetAnswerAttempt(const std::string& answerId) {
  for (AnswerAttempt& attempt : answerAttempts) {
    if (attempt.id == answerId) return attempt;
  }
  scratch_ = AnswerAttempt(answerId);
  return scratch_;
}

void InputElementData::UpdateCurrentAnswerAttempt(const std::string& answer,
                                                  std::optional<bool> status, bool submitted) {
  GetCurrentAnswerAttempt().UpdateAnswer(answer, status, submitted);
}

void InputElementData::Answered(const std::string& answer, std::optional<bool> status) {
  // Keep the record alive through listeners that may remove it.
  const auto keep = shared_from_this();
  // The event carries the bare element id, not the paged one; calculator inputs listen under that
  // id.
  EventManager::Instance()->TriggerEvent(id, answer);
  if (IUIDataGroup* group = uiDataGroup()) group->OnAnswerDependentElementUpdated(id, answer);

  InputElementView* view = inputView();
  const WebPlatform::LevelMode mode = CurrentLevelMode();
  // Training and assessment count an answer as submitted at once, and so does a question without a
  // feedback element. In the other modes the feedback element decides.
  bool submitted = true;
  if (mode != WebPlatform::LevelMode::training && mode != WebPlatform::LevelMode::assessment &&
      view != nullptr && view->feedbackElement) {
    submitted = view->feedbackElement->submitted();
  }
  UpdateCurrentAnswerAttempt(answer, status, submitted);
  if ((view = inputView()) != nullptr) {
    view->SetFeedbackElementStatus();
    view->ShowMoreInfo(false);
  }
  // The window comes last, when the attempt already holds the new answer.
  if (auto window = std::dynamic_pointer_cast<ResourceWindowData>(resourceWindow()))
    window->UpdateAttempt();
}

std::vector<bool> InputElementData::Result() const {
  std::vector<bool> result;
  // A missing status counts as wrong. Correct and submitted, correct but not submitted, and
  // unanswered give true, false, false.
  for (const AnswerAttempt& attempt : answerAttempts)
    result.push_back(attempt.answerStatus.value_or(false) && attempt.submitted);
  return result;
}

std::optional<bool> InputElementData::CurrentResult() {
  return GetCurrentAnswerAttempt().answerStatus;
}

std::optional<std::string> InputElementData::CurrentAnswer() const {
  // Searches the list itself because GetAnswerAttempt would write scratch_ and return a fresh
  // attempt where the caller needs to learn that none is stored.
  const std::string answerId = currentAnswerId();
  for (const AnswerAttempt& attempt : answerAttempts) {
    if (attempt.id == answerId) return attempt.answer;
  }
  return std::nullopt;
}

void InputElementData::ChangePage() {
  if (InputElementView* view = inputView()) view->ChangePage();
}

void InputElementData::SetStepNumber(int number, bool recursively) {
  stepNumber = number;
  if (InputElementView* view = inputView()) view->SetStepNumber();
  if (!recursively) return;
  // The number follows depth, not position: under step 3 all direct child inputs get 4 and theirs
  // 5. A child that is not an input ends the descent on its branch.
  for (const auto& child : children()) {
    if (auto input = std::dynamic_pointer_cast<InputElementData>(child))
      input->SetStepNumber(number + 1, true);
  }
}

void InputElementData::DrawInputView(const char* templateName, void (*registerTemplates)(),
                                     AddView addView) {
  if (isDrawn()) return;
  EnsureAnswerAttempts();
  registerTemplates();
  engine::SceneObject* made =
      engine::Instantiate(engine::Resources::LoadTemplate(templateName), contentParent.get());
  if (made == nullptr) return;
  InputElementView* view = addView(*made);
  // Bound before Draw, so that inputView() already finds the view while it is drawing.
  resourceElement = view;
  view->Draw(shared_from_this());
  view->OnAdminEditMode(InputElementView::adminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
