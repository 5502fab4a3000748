/*
 * Drives the bot through a scenario. Training mode plays the guide live and records it, while
 * other modes replay a saved recording. Live play runs DoPGSim, a state machine that asks
 * BotHandsState for the next state on each pass; without a guide present, DoClipboardSim starts
 * the clipboard's guides one by one and runs DoPGSim for each. Playback feeds recorded events to
 * the low-level emulations and then checks the outcome. The routines share BotHandsState and
 * errorMsg, and a failure ends the process, so callers test Ended() after awaiting a routine that
 * may have quit.
 */
#include "automation/bot/BotHandsEmulator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/BotHandsState.h"
#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "guides/InputElementProcedureGuideData.h"
#include "guides/InputElementProcedureGuideView.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "navigation/inspection/InspectionTarget.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/ClipboardWindowData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogLoading.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsEmulator) {
  engine::RegisterClass<BotHandsEmulator>("Quorvanta.BotHands.BotHandsEmulator", kSystemModule,
                                          registry)
      .Base<engine::Behaviour>();
}

namespace {
using UI::ResourceUI::ProcedureGuideWindowData;

// Runs `body`, turning an error it raises into the end of the run.
template <class F>
void Guarded(BotHandsEmulator& bot, F&& body) {
  // std::out_of_range derives from std::exception, so its handler must come before the general
  // one. The flag picks the exit code in EndOnError. Errors inside the scenario routines are
  // caught by those routines themselves.
  try {
    body();
  } catch (const std::out_of_range& error) {
    bot.EndOnError(std::string("std::out_of_range: ") + error.what(), true);
  } catch (const BotMissingObjectError& error) {
    bot.EndOnError(std::string("BotMissingObjectError: ") + error.what(), true);
  } catch (const std::exception& error) {
    bot.EndOnError(std::string("std::exception: ") + error.what(), false);
  }
}

// The error of a routine body as (text, index-or-missing), caught at its top.
struct Caught {
  std::string text;
  bool indexOrMissing = false;
  bool any = false;
};

// Rethrows the stored exception to get its type back. The last handler covers thrown values that
// are not std::exception, which carry no text.
Caught Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::out_of_range& e) {
    return {std::string("std::out_of_range: ") + e.what(), true, true};
  } catch (const BotMissingObjectError& e) {
    return {std::string("BotMissingObjectError: ") + e.what(), true, true};
  } catch (const std::exception& e) {
    return {std::string("std::exception: ") + e.what(), false, true};
  } catch (...) {
    return {"unknown error", false, true};
  }
}

// Ends the bot with the error a routine caught at its top; nothing without one.
void EndOnFailure(BotHandsEmulator& bot, std::exception_ptr failure) {
  if (!failure) return;
  const Caught caught = Describe(failure);
  bot.EndOnError(caught.text, caught.indexOrMissing);
}

// A wait until `done` holds, tested once a frame, that gives up after TRANSITION_TIMEOUT
// seconds of the game clock.
auto UntilDoneOrTimedOut(std::function<bool()> done) {
  // The limit is fixed when the wait is made, not when it is first tested. The wait does not say
  // whether the condition held or the time ran out, so callers go on in both cases.
  const float limit = engine::Time::time() + BotHandsEmulator::TRANSITION_TIMEOUT;
  return engine::Wait::Until(
      [done = std::move(done), limit] { return done() || engine::Time::time() >= limit; });
}

// Whether the window's canvas group shows that alpha; true once the group or view is gone.
std::function<bool()> WindowAlphaIs(engine::Ref<UI::ResourceUI::UIView> window, float alpha) {
  // Holds a Ref by value, so the window is looked up again on each test. The alpha is compared
  // exactly: a fade that stops at 0.999 is not 1 and is waited on until the timeout.
  return [window, alpha] {
    engine::CanvasGroup* group = window ? window->canvasGroup() : nullptr;
    return group == nullptr || group->alpha() == alpha;
  };
}

bool BarButtonsLoaded() {
  auto& bar = ProcedureGuideWindowData::topBar();
  // Without a top bar there is nothing to load, so the wait ends at once.
  return !bar || bar->buttonsLoaded;
}

bool SamePlace(const engine::Vector3& a, const engine::Vector3& b) {
  // Each axis must differ by less than half a unit, and z is ignored: (100, 50) matches (100.4,
  // 49.7) but not (100.5, 50).
  return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
}

bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->interactable();
}

// The guide top bar's shown, usable control at a recorded spot, for clicks that no canvas
// cast reaches: the open dropdown's options first, then the answer buttons, the dropdown.
engine::SceneObject* TopBarControlAt(const engine::Vector3& spot) {
  auto& bar = ProcedureGuideWindowData::topBar();
  if (!bar) return nullptr;
  if (auto* dropdown = bar->answerDropdown()) {
    for (const auto& option : dropdown->dropdownOptions) {
      if (option && Usable(option->button.get()) &&
          SamePlace(option->button->transform()->position(), spot))
        return option->button->sceneObject();
    }
  }
  for (const engine::Selectable* button :
       {static_cast<const engine::Selectable*>(bar->answerButton1()),
        static_cast<const engine::Selectable*>(bar->answerButton2())}) {
    if (Usable(button) && SamePlace(button->transform()->position(), spot))
      return button->sceneObject();
  }
  if (auto* dropdown = bar->answerDropdown()) {
    if (dropdown->interactable() && dropdown->dropdown &&
        dropdown->sceneObject()->activeInHierarchy() &&
        SamePlace(dropdown->dropdown->transform()->position(), spot))
      return dropdown->dropdown->sceneObject();
  }
  // Null makes the playback note the click as missed.
  return nullptr;
}

bool FinalCardCurrent() {
  // A card without children has nowhere to go on to. An ended guide counts as well, since it may
  // no longer have a current card.
  auto card = BotHandsState::currentCard();
  return (card != nullptr && card->childrenIDs.empty()) ||
         UI::ResourceUI::ProcedureGuideModel::Get().state().ended;
}

// A score as the report writes it: up to six significant digits.
std::string Number(float value) {
  // Default stream formatting drops trailing zeros: 1.0f gives "1" and 0.5f gives "0.5".
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Spot(const engine::Vector3& spot) {
  // The casts cut off the fraction rather than round, so (412.7, 88.9) reads "(412, 88)".
  return "(" + std::to_string(static_cast<int>(spot.x)) + ", " +
         std::to_string(static_cast<int>(spot.y)) + ")";
}

// The current card as "card <step> "<question>"", or "no card".
std::string CardText() {
  if (BotHandsState::currentCard() == nullptr) return "no card";
  return "card " + std::to_string(BotHandsState::currStep()) + " \"" + BotHandsState::currPGText() +
         "\"";
}

// The control that answers the current card right: "button 2 "No"", "dropdown option 3
// "..."" or "Finish".
std::string RightControlText() {
  auto card = BotHandsState::currentCard();
  if (card == nullptr) return "none";
  const std::vector<std::string> answers = card->childAnswers();
  // A card without answers is left through the first button, labelled Finish.
  if (answers.empty()) return "button 1 \"Finish\"";
  const int32_t right = BotHandsState::CorrectAnswerIndex();
  if (right < 0 || right >= static_cast<int32_t>(answers.size())) return "none";
  // The index counts from 0 and the text from 1: with the answers Yes and No and a right index of
  // 1 the result is button 2 "No". Three or more answers are named as dropdown options.
  const std::string kind = answers.size() <= 2 ? "button " : "dropdown option ";
  return kind + std::to_string(right + 1) + " \"" + answers[static_cast<size_t>(right)] + "\"";
}

// The score of the attempt the scenario reports: the assessment's, else the learning
// resource's; -1 when there is none.
float AttemptScore() {
  std::shared_ptr<WebPlatform::Attempt> attempt;
  if (const auto* controller = InteractionSystem::ActionObjectController::Instance())
    attempt = controller->currentAttempt;
  if (!attempt) {
    if (const auto& resource = ActivityContext::currentLearningResource())
      attempt = resource->attempt;
  }
  // -1 keeps a missing attempt apart from a real score of 0; the assessment check in
  // PlaybackScenario fails both.
  return attempt ? attempt->score : -1.0f;
}
}  // namespace

// Reuses the helper components already on the object and adds those that are missing, then
// publishes the copier and the scene's probes in BotHandsState. The clock for TakeTime starts
// here.
void BotHandsEmulator::Start() {
  currTime = engine::Time::time();
  BotHandsLowLevelEmulations* low = GetComponent<BotHandsLowLevelEmulations>();
  if (low == nullptr) low = sceneObject()->AddComponent<BotHandsLowLevelEmulations>();
  emulations = low;
  CameraCopier* copier = GetComponent<CameraCopier>();
  if (copier == nullptr) {
    copier = sceneObject()->AddComponent<CameraCopier>();
    // Set only on a copier added here; one that was already present keeps its own camera.
    copier->camToCopy = engine::Camera::main();
  }
  cc = copier;
  BotHandsState::s().cc = copier;
  for (const auto& tool : Instruments::ToolManager::tools()) {
    auto* probeTool = dynamic_cast<Instruments::ProbeTool*>(tool.get());
    // Tools of other kinds have no probes to collect.
    if (probeTool == nullptr) continue;
    for (Instruments::Probe* probe : probeTool->allProbes())
      BotHandsState::s().probesInScene.emplace_back(probe);
  }
}

void BotHandsEmulator::EndOnError(const std::string& text, bool indexOrMissing) {
  // The first quit request wins. A later error, such as one raised while the run is already
  // closing, neither logs a second row nor replaces the exit code.
  if (engine::Application::quitRequested()) return;
  errorMsg = "BotHands encountered a(n) " + text;
  engine::Log::Error(errorMsg);
  BotHandsErrorLogger::LogBuggedStep(errorMsg, cc.get(), &BotHandsState::s().attemptedClicks);
  engine::Application::Quit(indexOrMissing ? kExitCaughtError : kExitStepError);
}

bool BotHandsEmulator::Ended() const {
  return engine::Application::quitRequested();
}

// Hides the loading dialog before starting, then picks the routine by mode: training records, and
// any other mode replays.
void BotHandsEmulator::RunThroughScenario() {
  Guarded(*this, [this] {
    if (UI::DialogLoading* loading = UI::DialogLoading::current()) loading->Hide();
    if (ActivityContext::isTrainingMode()) {
      mode = "play";
      StartRoutine(RecordAndPlayScenario(), "RecordAndPlayScenario");
    } else {
      mode = "playback";
      StartRoutine(PlaybackScenario(), "PlaybackScenario");
    }
  });
}

// Returns the seconds since the previous call, or since Start for the first one, and restarts the
// measurement. Calls at 10 and 12.5 give 2.5 for the second, so an extra call would shorten the
// next recorded gap.
float BotHandsEmulator::TakeTime() {
  const float now = engine::Time::time();
  const float gap = now - currTime;
  currTime = now;
  return gap;
}

// Events wait in this queue until DoPGSim flushes it towards the end of a pass.
void BotHandsEmulator::Pend(BotHandsRecorderEvent event) {
  recorderEvents.push_back(std::move(event));
}

void BotHandsEmulator::FlushEvents() {
  // Oldest first, so the recording keeps the order in which the events were queued.
  while (!recorderEvents.empty()) {
    BotHandsRecorder::AddEvent(recorderEvents.front());
    recorderEvents.pop_front();
  }
}

// Points into steps and is null before the first step. DoPGSim asks for it again after its waits
// instead of keeping the pointer.
BotStepRecord* BotHandsEmulator::CurrentRecord() {
  return steps.empty() ? nullptr : &steps.back();
}

namespace {
// Prefers the camera of the first mouse device that has one, so that points are projected as the
// pointer sees them, and falls back to the main camera.
engine::Camera* PointerCamera() {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (auto* mouse = dynamic_cast<InteractionSystem::MouseDevice*>(device.get())) {
      if (engine::Camera* camera = mouse->cam()) return camera;
    }
  }
  return engine::Camera::main();
}
}  // namespace

engine::Vector3 BotHandsEmulator::ToScreen(const engine::Vector3& world) {
  engine::Camera* camera = PointerCamera();
  // The error reaches the handler of the awaiting routine and ends the run with the exit code for
  // missing objects.
  if (camera == nullptr) throw BotMissingObjectError("no camera to aim through");
  engine::Vector3 screen = camera->WorldToScreenPoint(world);
  // Pointer input needs just x and y, so the depth from the projection is dropped.
  screen.z = 0.0f;
  return screen;
}

engine::Routine BotHandsEmulator::RecordAndPlayScenario() {
  std::exception_ptr failure;
  try {
    // Taking the guide's step here means that the first pass of DoPGSim sees no step change; the
    // empty step list opens the first record instead.
    currStep = BotHandsState::currStep();
    if (BotHandsState::IsPGPresent()) {
      co_await DoPGSim();
    } else {
      co_await DoClipboardSim();
    }
    // The awaited routines catch their own errors and request the quit, so no exception arrives
    // here. Without this test a failed run would be saved and reported as finished.
    if (!Ended()) {
      // A recording that was not written ends the run as a failure.
      if (!BotHandsRecorder::SaveFile()) {
        EndOnError("error: the bot recording was not written", false);
        co_return;
      }
      co_await engine::Wait::EndOfFrame();
      engine::Application::Quit(kExitFinished);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The handler above only stores the exception; reporting happens here, after the try block. On
  // normal completion the pointer is null and nothing is done.
  EndOnFailure(*this, failure);
}

// Each pass notices a step change, lets BotHandsState choose the state, performs it, adds up the
// time and flushes the events. It leaves the loop once the final step is complete, and returns
// early when the run has ended.
engine::Routine BotHandsEmulator::DoPGSim() {
  std::exception_ptr failure;
  try {
    for (;;) {
      if (Ended()) co_return;
      BotHandsStepData& d = BotHandsState::s();
      // Tested at the top, so the pass that set the flag still finishes its advance, its timing
      // and its flush.
      if (d.finalStepComplete) {
        co_await engine::Wait::EndOfFrame();
        break;
      }
      const int32_t guideStep = BotHandsState::currStep();
      // A higher guide step opens a new record and clears the state, the clicks and the timer. If
      // the step is unchanged but no record exists yet, only a record is added.
      if (currStep < guideStep || steps.empty()) {
        if (currStep < guideStep) {
          currStep = guideStep;
          BotHandsState::ResetStepStateVars();
          d.attemptedClicks.clear();
          timeOnStep = 0.0f;
        }
        BotStepRecord record;
        record.step = currStep;
        record.question = BotHandsState::currPGText();
        steps.push_back(std::move(record));
      }
      d.stepState = BotHandsState::ManageStepState();
      if (BotStepRecord* record = CurrentRecord()) {
        const std::string name = StateName(static_cast<int32_t>(d.stepState));
        // Stores changes of state, not passes: StepStart, StepStart, TPWait leaves two names.
        if (record->states.empty() || record->states.back() != name) record->states.push_back(name);
      }
      // The pass is timed from here, so the fixed-step wait counts towards the step and the
      // end-of-frame wait at the bottom does not.
      const float passStart = engine::Time::time();
      co_await engine::Wait::FixedStep();
      switch (d.stepState) {
        case StepState::StepStart: {
          BotHandsState::CheckWorldState();
          BotHandsState::CheckUI();
          auto loaded = UntilDoneOrTimedOut(BarButtonsLoaded);
          co_await loaded;
          break;
        }
        case StepState::TPWait:
          co_await engine::Wait::Seconds(d.tpTimeIT);
          // Tells BotHandsState that the teleport wait is over, after the full tpTimeIT seconds.
          BotHandsState::s().tpFinished = true;
          break;
        case StepState::ActionStart: {
          // Held as a Ref because the action runs over a wait, during which the object may go
          // away.
          engine::Ref<engine::SceneObject> target(BotHandsState::FindSceneObjectToInteractWith());
          co_await DetermineAction(target);
          break;
        }
        case StepState::AdvanceNotiWindow:
          co_await AdvanceAONotif();
          break;
        case StepState::AOTransition:
          BotHandsState::ManageStepTransition();
          break;
        case StepState::AdditionalActionCheck:
          // Nothing to perform; the next pass asks ManageStepState again.
          break;
        case StepState::AdvancePG:
          // Asked before the advance, while the card to be answered is still the current one.
          BotHandsState::s().finalStepComplete = BotHandsState::IsFinalPGStep();
          co_await AdvancePGStep();
          break;
      }
      if (Ended()) co_return;
      // Adds up over the passes of one step, so a step that loops through short states still
      // reaches the timeout. The test comes after the pass and does not interrupt a wait in
      // progress.
      timeOnStep += engine::Time::time() - passStart;
      if (BotStepRecord* record = CurrentRecord()) {
        record->seconds = timeOnStep;
        record->clicks = static_cast<int32_t>(BotHandsState::s().attemptedClicks.size());
      }
      if (timeOnStep >= TRANSITION_TIMEOUT) {
        errorMsg = "BotHands timeout after " +
                   std::to_string(static_cast<int>(TRANSITION_TIMEOUT)) +
                   " seconds of not advancing the scenario ";
      }
      // Comes before the error test so that events queued in a failing pass still reach the
      // recorder.
      FlushEvents();
      if (!errorMsg.empty()) {
        BotHandsErrorLogger::LogBuggedStep(errorMsg, cc.get(), &BotHandsState::s().attemptedClicks);
        engine::Application::Quit(kExitStepError);
        co_return;
      }
      co_await engine::Wait::EndOfFrame();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  EndOnFailure(*this, failure);
}

// Finds the clipboard's bar button and window, collects the guide starts in the window, and then
// for each one opens the window, clicks the start, closes the window and plays the guide through
// DoPGSim.
engine::Routine BotHandsEmulator::DoClipboardSim() {
  std::exception_ptr failure;
  try {
    using namespace UI::ResourceUI;
    std::shared_ptr<ResourceBarButtonData> button;
    std::shared_ptr<ClipboardWindowData> window;
    UIRootLoader* loader = UIRootLoader::Instance();
    if (loader != nullptr) {
      // The button and the window share the label "Clipboard" and are told apart by type; the
      // first record of each type is kept.
      for (const auto& record : loader->sceneData) {
        if (!record || record->label() != "Clipboard") continue;
        if (!button) button = std::dynamic_pointer_cast<ResourceBarButtonData>(record);
        if (!window) window = std::dynamic_pointer_cast<ClipboardWindowData>(record);
      }
    }
    // Collected before the first click, in the order shown. Hidden children are skipped, and
    // groups are searched one level deep. Without a window the queue stays empty and no guide is
    // started.
    std::vector<std::shared_ptr<InputElementProcedureGuideData>> queue;
    if (window) {
      for (const auto& child : window->children()) {
        if (!child || child->hidden()) continue;
        if (std::dynamic_pointer_cast<ResourceElementGroupData>(child)) {
          for (const auto& inner : child->children()) {
            if (auto start = std::dynamic_pointer_cast<InputElementProcedureGuideData>(inner))
              queue.push_back(start);
          }
        } else if (auto start = std::dynamic_pointer_cast<InputElementProcedureGuideData>(child)) {
          queue.push_back(start);
        }
      }
    }
    for (const auto& start : queue) {
      co_await engine::Wait::Seconds(2.0f);
      // The view is looked up for each guide rather than kept from the previous round, since a
      // whole guide has run in between.
      auto* barView =
          button ? dynamic_cast<ResourceBarButtonView*>(button->resourceElement.get()) : nullptr;
      if (barView != nullptr && barView->toggleControl()) barView->toggleControl()->isOn(true);
      // The window cannot be null here: the queue is filled only when one was found.
      engine::Ref<UIView> windowView(window->resourceElement.get());
      {
        // The start button is looked up and clicked after the window has faded in, or after the
        // timeout.
        auto opaque = UntilDoneOrTimedOut(WindowAlphaIs(windowView, 1.0f));
        co_await opaque;
      }
      // The input's own start button; the first button below the view otherwise.
      engine::Button* startButton = nullptr;
      if (auto* guideView =
              dynamic_cast<InputElementProcedureGuideView*>(start->resourceElement.get()))
        startButton = guideView->button.get();
      if (startButton == nullptr && start->resourceElement)
        startButton =
            start->resourceElement->sceneObject()->GetComponentInChildren<engine::Button>();
      if (startButton == nullptr) {
        BotHandsErrorLogger::LogBuggedScenario("Clipboard data is null");
        engine::Application::Quit(kExitStepError);
        co_return;
      }
      const engine::Vector3 spot = startButton->transform()->position();
      // A play has no event system, so a position cast meets nothing: the click then goes
      // to the button itself, as the guide bar's clicks do.
      co_await emulations->ClickUIAt(spot,
                                     engine::Ref<engine::SceneObject>(startButton->sceneObject()));
      BotHandsState::s().attemptedClicks.push_back(spot);
      BotHandsRecorder::AddEvent(BotHandsRecorderEvent(EmulationType::UIClick, TakeTime(),
                                                       BotHandsState::s().currIT.get(), spot, {}, 0,
                                                       "", 0.0f, ""));
      // Closes the window again and waits for it to fade out before the guide is played.
      if (barView != nullptr && barView->toggleControl()) barView->toggleControl()->isOn(false);
      {
        auto clear = UntilDoneOrTimedOut(WindowAlphaIs(windowView, 0.0f));
        co_await clear;
      }
      // Each guide starts from a clean step state: the previous guide's final flag and
      // step number would otherwise end this one at once.
      BotHandsState::s().finalStepComplete = false;
      BotHandsState::ResetStepStateVars();
      // The step list already holds the previous guide's records, so it can no longer open the
      // first record. Zero makes a new guide's step 1 count as a change, which opens a record and
      // resets the timer.
      currStep = 0;
      co_await DoPGSim();
      if (Ended()) co_return;
    }
    co_await engine::Wait::EndOfFrame();
  } catch (...) {
    failure = std::current_exception();
  }
  EndOnFailure(*this, failure);
}

// Replays the events in order, each after its recorded wait, then judges the result: a challenge
// must reach the final card with a full score, and an assessment must score above 0. A failed
// check is logged and ends with the step error code.
engine::Routine BotHandsEmulator::PlaybackScenario() {
  std::exception_ptr failure;
  try {
    if (!BotHandsRecorder::LoadFile()) {
      errorMsg = std::string(kRecordingMissing) + ": " + BotHandsRecorder::kFileName;
      BotHandsErrorLogger::LogBuggedScenario(errorMsg);
      engine::Application::Quit(kExitStepError);
      co_return;
    }
    const bool assessment = ActivityContext::isAssessmentMode();
    const bool challenge = ActivityContext::isChallengeMode();
    std::string targetKey;
    bool toolActive = false;
    // The last guide-card click that found no control at its recorded spot.
    std::string missed;
    // A local list, so the loop does not depend on the recorder's own list staying unchanged
    // across the waits.
    const std::vector<BotHandsRecorderEvent> events = BotHandsRecorder::emulationEvents();
    for (const BotHandsRecorderEvent& event : events) {
      if (Ended()) co_return;
      if (assessment) {
        // An event without an id keeps the last target: ids "A", "" and "B" teleport to A, A and
        // B. The teleport is repeated before each event once a target is known.
        if (!event.itID.empty() && event.itID != targetKey) targetKey = event.itID;
        if (!targetKey.empty()) ViewHandling::TeleporterMenu::TeleportTo(targetKey);
        if (!event.toolID.empty() && !toolActive) Instruments::ToolManager::OpenTool(event.toolID);
        // Once tested the tool counts as active, opened or not, until a guide-card click.
        toolActive = true;
      }
      co_await engine::Wait::Seconds(BotHandsRecorder::ClampWait(event.timeBeforeEvent));
      switch (event.emType) {
        case EmulationType::UIClick: {
          engine::Vector3 spot = event.clickPtSS1;
          // Assessments shift the recorded height by the stored offset: y 300 with an offset of 40
          // is clicked at 340.
          if (assessment) spot.y += event.topBarOffset;
          co_await emulations->ClickUI(spot);
          break;
        }
        case EmulationType::PGClick:
          // Undoes the collider change made after probe drags, before the next card begins.
          BotHandsState::ReEnableProbeColliders();
          // Only a challenge clicks the card. In an assessment the event marks the end of a step:
          // the active tool is closed, and the cleared flag lets the next event open its own tool.
          if (challenge) {
            engine::Ref<engine::SceneObject> control(TopBarControlAt(event.clickPtSS1));
            if (!control) {
              // Each miss overwrites the one before, so the failure text names the last. The click
              // below is still attempted.
              missed = "on " + CardText() + " no answer control stood at the recorded " +
                       Spot(event.clickPtSS1) + "; its right answer is " + RightControlText();
            }
            co_await emulations->ClickUIAt(event.clickPtSS1, control);
          }
          if (assessment) Instruments::ToolManager::CloseActiveTool();
          toolActive = false;
          break;
        case EmulationType::SSClick:
          // Scene clicks are stored as world points and projected when replayed, so they follow
          // the present camera; interface clicks are already screen points.
          co_await emulations->ClickObject(ToScreen(event.clickPtSS1));
          break;
        case EmulationType::SSDragProbe: {
          auto* tool = dynamic_cast<Instruments::ProbeTool*>(
              Instruments::ToolManager::GetToolByName(event.toolID));
          Instruments::Probe* probe = nullptr;
          if (tool != nullptr) {
            const std::vector<Instruments::Probe*> all = tool->allProbes();
            // A negative index means that the probe is found by name, and the last match wins.
            // Otherwise the index must lie inside the tool's list, or probe stays null.
            if (event.probeIndex < 0) {
              for (Instruments::Probe* each : all) {
                if (each && each->sceneObject()->name() == event.probeName) probe = each;
              }
            } else if (event.probeIndex < static_cast<int32_t>(all.size())) {
              probe = all[static_cast<size_t>(event.probeIndex)];
            }
          }
          if (probe == nullptr) {
            engine::Log::Warning("Bot playback: no probe " + event.probeName + " on tool " +
                                 event.toolID + "; the event is skipped");
            // Leaves the switch only, so the skipped event still adds to eventsReplayed.
            break;
          }
          co_await emulations->DragFromTo(ToScreen(event.clickPtSS1), ToScreen(event.clickPtSS2),
                                          true);
          // Done after the drop; the next card click turns the colliders on again.
          BotHandsState::DisableAndSaveProbeColliders(probe->sceneObject());
          break;
        }
        case EmulationType::SSDragPlace:
          co_await emulations->DragFromTo(ToScreen(event.clickPtSS1), ToScreen(event.clickPtSS2),
                                          true);
          break;
        default:
          break;
      }
      ++eventsReplayed;
    }
    if (Ended()) co_return;
    if (challenge) {
      // The replayed card clicks should have brought the guide to its final card: wait
      // until it holds one card, then check it.
      const float start = engine::Time::time();
      float settledSince = start;
      auto last = BotHandsState::currentCard();
      // A card change restarts the quiet period. If the wait starts at 100 and the card changes at
      // 101, it ends at 101 plus kSettleSeconds, but no later than about 100 plus kSettleLimit.
      while (engine::Time::time() - settledSince < kSettleSeconds &&
             engine::Time::time() - start < kSettleLimit) {
        co_await engine::Wait::NextFrame();
        auto now = BotHandsState::currentCard();
        if (now != last) {
          last = now;
          settledSince = engine::Time::time();
        }
      }
      // An unfinished guide is reported before its score is looked at, so the text names the card
      // where the replay stopped.
      if (!FinalCardCurrent()) {
        errorMsg = std::string(kPlaybackUnfinished) + ": it stopped on " + CardText() +
                   ", whose right answer is " + RightControlText() +
                   (missed.empty() ? std::string() : "; " + missed);
      } else if (const float score = UI::ResourceUI::ProcedureGuideModel::Get().Score();
                 score < 1.0f) {
        errorMsg = "The challenge replay scored " + Number(score) + " on the guide" +
                   (missed.empty() ? std::string() : "; " + missed);
      }
    } else if (assessment && AttemptScore() <= 0.0f) {
      // A missing attempt scores -1 and is written as 0.
      errorMsg = "The assessment replay scored " + Number(std::max(AttemptScore(), 0.0f));
    }
    // Failures of both checks leave here; an empty text means that the replay passed or that its
    // mode has no check.
    if (!errorMsg.empty()) {
      BotHandsErrorLogger::LogBuggedScenario(errorMsg);
      engine::Application::Quit(kExitStepError);
      co_return;
    }
    co_await engine::Wait::EndOfFrame();
    engine::Application::Quit(kExitFinished);
  } catch (...) {
    failure = std::current_exception();
  }
  EndOnFailure(*this, failure);
}

const char* BotHandsEmulator::StateName(int32_t state) {
  // The names stand in the numeric order of StepState. A new state needs its name at the same
  // position and a higher bound below; a value outside the range gives an empty text.
  static const char* const names[] = {"StepStart",         "TPWait",       "ActionStart",
                                      "AdvanceNotiWindow", "AOTransition", "AdditionalActionCheck",
                                      "AdvancePG"};
  return state >= 0 && state < 7 ? names[state] : "";
}

const char* BotHandsEmulator::ActionName(ActionType type) {
  // Indexed by the values of ActionType, so PlaceProbe, which is 3, must stay the fourth name.
  static const char* const names[] = {"ClickSimpleAO",   "ClickToolboxAO", "ClickWire",
                                      "PlaceProbe",      "ClickGA",        "ClickFauxGA",
                                      "PlacementAction", "UnknownAction"};
  const auto index = static_cast<int32_t>(type);
  return index >= 0 && index < 8 ? names[index] : "";
}

// Covers the two component references that Start fills in.
void BotHandsEmulator::RemapRefs(const engine::RefRemap& remap) {
  remap(emulations);
  remap(cc);
}

}  // namespace Quorvanta::BotHands
