#include "automation/bot/BotHandsEmulator.h"

#include <exception>

#include "automation/bot/BotHandsErrorLogger.h"
#include "core/ActivityController.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "guides/ProcedureGuideWindowData.h"
#include "ui/dialogs/DialogLoading.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsEmulator) {
  engine::RegisterClass<BotHandsEmulator>("Quorvanta.BotHands.BotHandsEmulator", kSystemModule,
                                          registry)
      .Base<engine::Behaviour>();
}

namespace {
// A procedure guide is running: a guide window, its top bar or a current card exists.
bool GuidePresent() {
  using UI::ResourceUI::ProcedureGuideWindowData;
  return ProcedureGuideWindowData::window() != nullptr ||
         static_cast<bool>(ProcedureGuideWindowData::topBar()) ||
         !ProcedureGuideWindowData::activePath().empty();
}
}  // namespace

void BotHandsEmulator::Start() {
  currTime = engine::Time::time();
  CameraCopier* copier = GetComponent<CameraCopier>();
  if (copier == nullptr) {
    copier = sceneObject()->AddComponent<CameraCopier>();
    copier->camToCopy = engine::Camera::main();
  }
  cc = copier;
}

void BotHandsEmulator::RunThroughScenario() {
  try {
    if (UI::DialogLoading* loading = UI::DialogLoading::current()) loading->Hide();
    if (ActivityController::isTrainingMode()) {
      StartRoutine(RecordAndPlayScenario(), "RecordAndPlayScenario");
    } else {
      StartRoutine(PlaybackScenario(), "PlaybackScenario");
    }
  } catch (const std::exception& error) {
    BotHandsErrorLogger::LogBuggedScenario(std::string("BotHands encountered a(n) ") +
                                           error.what());
    engine::Application::Quit(kExitCaughtError);
  }
}

engine::Routine BotHandsEmulator::RecordAndPlayScenario() {
  co_await EndRun();
}

engine::Routine BotHandsEmulator::PlaybackScenario() {
  co_await EndRun();
}

engine::Routine BotHandsEmulator::EndRun() {
  if (GuidePresent()) {
    errorMsg = kGuideNotPlayable;
    engine::Log::Error(errorMsg);
    BotHandsErrorLogger::LogBuggedScenario(errorMsg);
    engine::Application::Quit(kExitStepError);
    co_return;
  }
  // Without a running guide the run has nothing to play here: the clipboard path needs
  // the resource UI records, which are not read yet, and so queues no guide.
  co_await engine::Wait::EndOfFrame();
  engine::Application::Quit(kExitFinished);
}

void BotHandsEmulator::RemapRefs(const engine::RefRemap& remap) {
  remap(cc);
}

}  // namespace Quorvanta::BotHands
