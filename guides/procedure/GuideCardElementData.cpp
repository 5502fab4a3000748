/*
 * Runs a guide card from activation to answer. Activate starts the card's tool, teleport and
 * action goals, decides whether the answer controls may be used, and then starts the narration,
 * which can hold those controls back. An answer comes in as a text or an index, is judged against
 * the child on the correct path, is recorded in the card's attempt and, when right, moves the
 * guide on. `wantedEnabled_` and `narrationHold` together determine `buttonsEnabled`, so changes
 * to the controls go through EnableButtons. Callbacks and routines hold the card weakly and look
 * it up again when they run.
 */
#include "guides/procedure/GuideCardElementData.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "guides/procedure/GuideModel.h"
#include "instruments/ToolManager.h"
#include "platform/AdminController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/elements/inputs/AnswerAttemptKeying.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "resource_ui/narration/TTSAudioLoader.h"
#include "resource_ui/narration/TTSController.h"
#include "resource_ui/narration/UIDataNarration.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

constexpr const char* kQuestion = "question";
constexpr const char* kAnswer = "answer";
constexpr const char* kWaitForAudio = "waitForAudioToComplete";

// Trimmed of surrounding white space, each tab as three spaces.
std::string Tidy(const std::string& text) {
  // Tabs at the ends are trimmed and only inner ones are widened: "\tYes\tplease \n" becomes
  // "Yes", three spaces, "please".
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  std::string out;
  for (char c : text.substr(first, last - first + 1)) {
    if (c == '\t') {
      out += "   ";
    } else {
      out += c;
    }
  }
  return out;
}

// After the frame the guide moves on; the routine lives on the loader, not on the card's
// view, which the move may hide.
engine::Routine MoveOnAfterFrame(std::weak_ptr<UIData> card) {
  co_await engine::Wait::EndOfFrame();
  auto self = std::dynamic_pointer_cast<GuideCardElementData>(card.lock());
  // If the card is gone by the end of the frame, the guide stays where it is.
  if (self == nullptr) co_return;
  self->guideModel().NextCard();
}
}  // namespace

void GuideCardElementData::Initialize() {
  InputElementData::Initialize();
  // Registered after the input's own initialisation, so the guide receives a card whose base part
  // is already set up.
  guideModel().RegisterCard(shared_from_this());
}

std::shared_ptr<StringPropertyData> GuideCardElementData::question() const {
  auto stored = GetPropertyData<StringPropertyData>(kQuestion);
  // Changing the returned object of a card without a question has no lasting effect; the setter is
  // what stores one.
  return stored ? stored : std::make_shared<StringPropertyData>(kQuestion, std::string());
}

void GuideCardElementData::question(const std::string& text) {
  SetPropertyData(std::make_shared<StringPropertyData>(kQuestion, text));
}

std::string GuideCardElementData::answer() const {
  auto stored = GetPropertyData<StringPropertyData>(kAnswer);
  if (stored == nullptr || !stored->data || stored->data->empty()) return {};
  return Tidy(stored->GetTranslation(id));
}

void GuideCardElementData::answer(const std::string& text) {
  SetPropertyData(std::make_shared<StringPropertyData>(kAnswer, text));
}

std::vector<std::string> GuideCardElementData::childAnswers() const {
  std::vector<std::string> texts;
  for (const UIDataPtr& child : children()) {
    // Skipped children take up no place in the result, so a position here can be lower than the
    // child's position. correctAnswerIndex has to apply the same test.
    if (!child->HasPropertyData(kAnswer)) continue;
    if (auto card = std::dynamic_pointer_cast<GuideCardElementData>(child)) {
      texts.push_back(card->answer());
    }
  }
  return texts;
}

void GuideCardElementData::childAnswers(const std::vector<std::string>& texts) {
  const std::vector<UIDataPtr> below = children();
  // Stops at the shorter of the two lists: surplus texts are dropped and surplus children keep
  // their answer.
  for (size_t i = 0; i < texts.size() && i < below.size(); ++i) {
    if (auto card = std::dynamic_pointer_cast<GuideCardElementData>(below[i])) {
      card->answer(texts[i]);
    }
  }
}

int GuideCardElementData::correctAnswerIndex() const {
  // The model's index counts every child; the choices count only the answer-carrying
  // cards, so the controls are picked by the choice number instead.
  const int childIndex = guideModel().CorrectAnswerIndex(*this);
  if (childIndex < 0) return -1;
  const std::vector<UIDataPtr> below = children();
  if (static_cast<size_t>(childIndex) >= below.size()) return -1;
  const auto carriesChoice = [](const UIDataPtr& child) {
    return child != nullptr && child->HasPropertyData(kAnswer) &&
           std::dynamic_pointer_cast<GuideCardElementData>(child) != nullptr;
  };
  if (!carriesChoice(below[static_cast<size_t>(childIndex)])) return -1;
  // Counts the choices before the correct child. With children A, B and C, where B has no answer
  // and C is correct, the child index is 2 and the result is 1, which is C's place in
  // childAnswers.
  return static_cast<int>(std::count_if(below.begin(), below.begin() + childIndex, carriesChoice));
}

bool GuideCardElementData::isActiveCard() const {
  return guideModel().currentCard().get() == this;
}

bool GuideCardElementData::isCorrectPath() const {
  return guideModel().OnCorrectPath(id);
}

bool GuideCardElementData::waitForAudioToComplete() const {
  // The setter stores the value on any platform, but outside VR it reads as false, so no hold
  // starts there.
  if (!engine::Application::isVR()) return false;
  auto stored = GetPropertyData<BoolPropertyData>(kWaitForAudio);
  return stored != nullptr && stored->data;
}

void GuideCardElementData::waitForAudioToComplete(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>(kWaitForAudio, value));
}

void GuideCardElementData::InitializeAnswerAttempts() {
  const UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return;
  answerAttempts = AnswerAttemptKeying::Build(id, loader->answers, false);
  // The attempts have just been replaced, so the guide is told to take note of the card again.
  guideModel().NoteAnswer(*this);
}

InteractionSystem::AnswerAttempt& GuideCardElementData::GetAnswerAttempt(
    const std::string& answerId) {
  for (auto& attempt : answerAttempts) {
    if (attempt.id == answerId) return attempt;
  }
  answerAttempts.emplace_back(answerId);
  return answerAttempts.back();
}

void GuideCardElementData::SetAsActiveCard() {
  Activate();
}

void GuideCardElementData::Activate() {
  if (auto tool = toolPropertyData()) {
    tool->OpenTool();
  } else {
    // A card without a tool closes the active one, so that a tool opened earlier does not stay
    // open.
    ToolManager::CloseActiveTool();
  }
  if (auto target = inspectionTargetPropertyData()) target->TeleportTo();
  if (auto goals = actionObject()) {
    // In the challenge level the controls work at once, even with the goals open; in other levels
    // they wait for onComplete.
    EnableButtons(CurrentLevelMode() == WebPlatform::LevelMode::challenge);
    std::weak_ptr<UIData> weak = weak_from_this();
    // Set before Initialize, so a completion reported during that call is not missed. The weak
    // pointer keeps the stored callback from holding the card alive.
    goals->onComplete = [weak] {
      if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock())) {
        self->EnableButtons(true);
      }
    };
    goals->Initialize();
  } else {
    EnableButtons(true);
  }
  // Comes last because a hold needs the value that EnableButtons has just put into
  // `wantedEnabled_`.
  StartNarration();
}

bool GuideCardElementData::windowAllowsTTS() const {
  UIDataPtr window = resourceWindow();
  // The card's own window is asked first, then the one in the guide's state. Without a window, or
  // without a stored "allowTTS", speech is allowed.
  if (window == nullptr) window = guideModel().state().window;
  if (window == nullptr) return true;
  auto stored = window->GetPropertyData<BoolPropertyData>("allowTTS");
  return stored == nullptr || stored->data;
}

void GuideCardElementData::StartNarration() {
  const auto self = shared_from_this();
  if (AdminEditMode()) {
    UIDataNarration::StopAudio(self);
    return;
  }
  TTSAudioLoader* loader = UIDataNarration::InitializeAudioPropertyData(self);
  // Speech made from the question is only a fallback for a card that has no narration loader of
  // its own.
  if (loader == nullptr && windowAllowsTTS()) {
    const auto request = question()->InitializeTTS(id);
    if (!request.text.empty()) {
      loader = UIDataNarration::InitializeTTS(self, request.language, request.text);
    }
  }
  // The hold applies only where narration is heard: VR, not muted, with a loader.
  const TTSController* controller = TTSController::Instance();
  if (loader != nullptr && waitForAudioToComplete() && controller != nullptr && !controller->mute) {
    narrationHold = true;
    // Passing the wanted value again changes no request; it only recomputes `buttonsEnabled`,
    // which the hold now forces to false.
    EnableButtons(wantedEnabled_);
    if (UIRootLoader* ui = UIRootLoader::Instance()) {
      ui->StartRoutine(WatchNarration(weak_from_this()));
    }
  }
  std::weak_ptr<UIData> weak = weak_from_this();
  UIDataNarration::PlayAudio(self, engine::Delegate<>([weak] {
                               auto card =
                                   std::dynamic_pointer_cast<GuideCardElementData>(weak.lock());
                               if (card == nullptr) return;
                               card->narrationHold = false;
                               // In the training level the end of the narration enables the
                               // controls only if the card has no goals or they are completed; in
                               // other levels the last request counts.
                               if (CurrentLevelMode() == WebPlatform::LevelMode::training) {
                                 auto goals = card->actionObject();
                                 card->EnableButtons(goals == nullptr || goals->completed());
                               } else {
                                 card->EnableButtons(card->wantedEnabled_);
                               }
                             }));
}

void GuideCardElementData::ReleaseNarrationHold() {
  // The end callback and the watcher can both get here, so a hold that is already released is left
  // alone.
  if (!narrationHold) return;
  narrationHold = false;
  // If the goals were completed during the hold, `wantedEnabled_` is already true and the controls
  // come on now; if not, they stay off.
  EnableButtons(wantedEnabled_);
}

engine::Routine GuideCardElementData::WatchNarration(std::weak_ptr<UIData> card) {
  // A narration that fails, is replaced or muted never reports its end: the hold ends
  // with it, so the card can still be answered.
  auto over = engine::Wait::Until([card] {
    auto self = std::dynamic_pointer_cast<GuideCardElementData>(card.lock());
    // The card is looked up at each check, so the wait also ends when the card is destroyed or the
    // end callback has lifted the hold.
    if (self == nullptr || !self->narrationHold) return true;
    TTSAudioLoader* loader = UIDataNarration::Loader(self);
    const TTSController* controller = TTSController::Instance();
    if (loader == nullptr || controller == nullptr || controller->mute) return true;
    const AudioStatus status = loader->audioStatus;
    return status == AudioStatus::HasErrored || status == AudioStatus::HasPlayed ||
           status == AudioStatus::HasStopped;
  });
  co_await over;
  if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(card.lock())) {
    self->ReleaseNarrationHold();
  }
}

void GuideCardElementData::Traverse() {
  if (auto goals = actionObject()) goals->Traverse(true);
}

void GuideCardElementData::EnableButtons(bool enabled) {
  // The request is kept even while the hold masks it, which lets the release apply the latest one.
  wantedEnabled_ = enabled;
  buttonsEnabled = enabled && !narrationHold;
}

void GuideCardElementData::Answered(const std::string& answerText) {
  const std::vector<std::string> choices = childAnswers();
  auto hit =
      answerText.empty() ? choices.end() : std::find(choices.begin(), choices.end(), answerText);
  Answered(hit == choices.end() ? -1 : static_cast<int>(hit - choices.begin()));
}

void GuideCardElementData::Answered(int index) {
  if (AdminEditMode()) return;
  // Keep the card alive through listeners of the answer.
  const auto keep = shared_from_this();
  // Read before anything is recorded: a status that is already set is kept below. After a wrong
  // first answer, a right one still moves the guide on but is recorded as wrong.
  std::optional<bool> status = GetCurrentAnswerAttempt().answerStatus;
  auto goals = actionObject();
  if (goals != nullptr && !goals->completed()) {
    // The card's actions are not done yet: the answer counts as wrong and the learner is
    // shown the actions again.
    if (!status) status = false;
    goals->Traverse(true);
    goals->Initialize();
    goals->ToggleTrainer(true);
    // The controls go off while the actions are repeated; the onComplete callback set in Activate
    // can turn them on again.
    EnableButtons(false);
  } else if (index == correctAnswerIndex()) {
    if (!status) status = true;
    NextCardAnimation();
  } else if (!status) {
    status = false;
  }
  const std::vector<std::string> choices = childAnswers();
  if (index >= 0 && static_cast<size_t>(index) < choices.size()) {
    // An index past the last choice, or -1 on a card that has children, records nothing, though
    // the status is still shown.
    Record(choices[static_cast<size_t>(index)], status);
  } else if (index == -1 && childrenIDs.empty()) {
    Record(finishText(), status);
  }
  ShowStatus(status);
}

void GuideCardElementData::Record(const std::string& text, std::optional<bool> status) {
  // Told first: the window's attempt below already counts. Told again once recorded, since
  // a listener of the answer event may have counted before the attempt changed.
  guideModel().NoteAnswer(*this);
  if (tellsAnswerDependents()) {
    // The qualified call runs the input's own answer step, not the card's judging overloads, which
    // would lead back here.
    InputElementData::Answered(text, status);
    guideModel().NoteAnswer(*this);
    return;
  }
  // The input's answer step without telling the answer group: nothing in a guide depends
  // on a card's answer, and the whole guide would be walked for every answer.
  EventManager::Instance()->TriggerEvent(id, text);
  UpdateCurrentAnswerAttempt(text, status, true);
  guideModel().NoteAnswer(*this);
  // Runs after the attempt was updated, so the feedback can show the new status.
  if (InputElementView* view = inputView()) view->SetFeedbackElementStatus();
  if (auto window = std::dynamic_pointer_cast<ResourceWindowData>(resourceWindow())) {
    window->UpdateAttempt();
  }
}

void GuideCardElementData::NextCardAnimation() {
  // Turned off at once, so the controls cannot be used again in the time before the guide moves.
  EnableButtons(false);
  if (auto goals = actionObject()) goals->OnFinish();
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    // The move waits for the end of the frame, by which time Answered has gone on to record the
    // answer and show the status.
    loader->StartRoutine(MoveOnAfterFrame(weak_from_this()));
  } else {
    guideModel().NextCard();
  }
}

}  // namespace Quorvanta::UI::ResourceUI
