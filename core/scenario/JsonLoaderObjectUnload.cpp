// Leaving a scenario and the fatal load error.
#include <exception>

#include "automation/bot/BotHandsErrorLogger.h"
#include "core/EventController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "instruments/ToolManager.h"
#include "interaction/InteractionManager.h"
#include "platform/HostPage.h"
#include "platform/LearningResource.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AssetBundlerSingleton.h"
#include "platform/assets/AudioLoaderManager.h"
#include "platform/assets/S3Texture.h"
#include "platform/assets/S3TextureLoaderManager.h"
#include "resource_ui/ClipboardWindowView.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::Json {

namespace {

// Runs each exit callback in its own guard: one that throws is logged and the rest run.
void RunExitCallbacks(std::vector<engine::Delegate<>>& callbacks) {
  // Callbacks may register more; run the ones registered before the unload began.
  const std::vector<engine::Delegate<>> toRun = callbacks;
  // The copy also keeps the loop valid: a callback that adds to the original vector could make it
  // reallocate in the middle of the pass.
  for (const auto& callback : toRun) {
    try {
      callback();
    } catch (const std::exception& error) {
      engine::Log::ErrorFormat("A scene exit callback failed: {0}", error.what());
    } catch (...) {
      engine::Log::Error("A scene exit callback failed.");
    }
  }
}

// Runs the unload routine when the scenario has no main UI: a keep-across-loads object
// that removes itself when done.
class UnloadRunner final : public engine::Behaviour {};

}  // namespace

// Leaves the scenario in two halves. The scene is taken down here at once, then UnloadSimRoutine
// loads the menu scene and resets the remaining state. The flag set here stays true until the last
// step of that routine, so a call made in between returns without effect.
void JsonLoaderObject::UnloadSim() {
  JsonLoaderObject* loaderObject = Instance();
  // Several fatal alerts may each ask to leave; only the first unload runs.
  if (loaderObject == nullptr || unloading()) return;
  ScenarioStages::unloading() = true;
  auto resource = ActivityController::currentLearningResource();
  // With no arguments, UpdateAttempt sends the last recorded attempt again, or 1.0 for both
  // numbers when there is none. A load left halfway must not reach it, or it would be reported
  // with those values.
  if (finishedLoading() && resource) resource->UpdateAttempt();
  if (resource) resource->Unlaunch();
  loaderObject->unloadScene();
  loaderObject->StopAllRoutines();

  // The routine needs a host other than the loader object, whose routines have just been stopped
  // and whose scene object unloadScene has passed to Destroy.
  engine::Behaviour* runner = MainUIManager::Instance();
  if (runner == nullptr) {
    auto* object = engine::SceneObject::Create("UnloadSim");
    // The menu is loaded in Single mode, which removes the objects of the open scenes. Without
    // this the runner would go with them and the routine would stop at its wait.
    engine::SceneManager::DontDestroyOnLoad(object);
    runner = object->AddComponent<UnloadRunner>();
  }
  runner->StartRoutine(UnloadSimRoutine(), "UnloadSimRoutine");
}

// Exit callbacks run before the texture and audio loaders are cleared and before Reset, so they
// still meet the state the scenario left there.
void JsonLoaderObject::unloadScene() {
  if (engineScene.isLoaded()) engine::SceneManager::UnloadSceneAsync(engineScene);
  if (auto* uiRoot = UI::ResourceUI::UIRootLoader::Instance()) uiRoot->Unload();
  sceneHasAwoken() = false;
  sceneHasStarted() = false;
  RunExitCallbacks(ScenarioStages::persistentExitCallbacks());
  // This list is copied only now, so a callback that a persistent one has just added to it still
  // runs.
  RunExitCallbacks(ScenarioStages::exitCallbacks());
  WebPlatform::S3Texture::Clear();
  WebPlatform::S3TextureLoaderManager::Instance()->Clear();
  WebPlatform::AudioLoaderManager::Instance()->Clear();
  Reset();
  engine::Object::Destroy(sceneObject());
}

// The wait for the menu scene splits the routine. Interactions, the active tool and the top bar
// are closed while the old scene may still be there; the shared window, tool and asset state is
// reset only once the menu has loaded.
engine::Routine JsonLoaderObject::UnloadSimRoutine() {
  InteractionSystem::InteractionManager::ClearInteractions();
  ToolManager::CloseActiveTool();
  if (auto* topBar = engine::FindObjectOfType<UI::ResourceUI::ProcedureGuideTopBar>()) {
    engine::Object::Destroy(topBar->sceneObject());
  }
  const char* menu = engine::Application::isVR() ? kQuestMenuScene : kTabletMenuScene;
  WebPlatform::AssetBundlerSingleton::Instance()->UnloadSim();
  auto operation = engine::SceneManager::LoadSceneAsync(menu, engine::LoadSceneMode::Single);
  // A null operation counts as done. Otherwise a load that could not start would hold the routine
  // here forever, with the unloading flag still set.
  auto loaded = engine::Wait::Until([operation] { return !operation || operation->isDone(); });
  co_await loaded;
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(menu));
  if (auto resource = ActivityController::currentLearningResource()) {
    resource->scenarioParameters.reset();
  }
  // Nothing to release here: engine objects are freed when they are destroyed.
  Utilities::EventController::Instance()->Reset();
  Reset();
  UI::ResourceUI::ProcedureGuideWindowData::Reset();
  UI::ResourceUI::ProcedureGuideModel::Get().Reset();
  UI::ResourceUI::ConversationWindowData::Reset();
  UI::ResourceUI::ResourceBar::Reset();
  ToolManager::Reset();
  WebPlatform::AssetBridge::Reset();
  for (auto* clipboard : engine::FindObjectsOfType<UI::ResourceUI::ClipboardWindowView>(true)) {
    engine::Object::Destroy(clipboard->sceneObject());
  }
  // The main UI may be the very object that runs this routine. The steps below belong to the same
  // resumption; a co_await added after this point would depend on a runner that is being
  // destroyed.
  if (auto* mainUI = MainUIManager::Instance()) engine::Object::Destroy(mainUI->sceneObject());
  if (auto* dialogs = UI::DialogManager::Instance())
    engine::Object::Destroy(dialogs->sceneObject());
  if (auto* home = WebPlatform::HostPage::Find()) home->UnloadSimulation();
  ScenarioStages::unloading() = false;
}

// Ends a load that cannot go on. With any bot-hands mode other than None the process quits with
// kFatalErrorExitCode, since an alert would wait for a button press. Otherwise an alert is shown,
// and its way out is UnloadSim in both forms; the retry button appears only when a retry action is
// given.
void JsonLoaderObject::HandleFatalError(const std::string& error, engine::Delegate<> retryAction) {
  engine::Log::ErrorFormat("Fatal load error: {0}", error);
  ++ScenarioStages::fatalErrors();
  if (ActivityController::botHands() != ActivityController::BothandsMode::None) {
    BotHands::BotHandsErrorLogger::LogBuggedScenario("Error downloading an asset");
    engine::Application::Quit(kFatalErrorExitCode);
    return;
  }
  UI::DialogAlert* alert = UI::DialogManager::CreateAlert();
  if (alert == nullptr) return;
  if (retryAction) {
    alert->Initialize(error, std::move(retryAction), "Retry", "Download Error", nullptr,
                      engine::Delegate<>([] { UnloadSim(); }), "Return Home");
  } else {
    alert->Initialize(error, engine::Delegate<>([] { UnloadSim(); }), "Exit", "Return Home",
                      nullptr, {}, "");
  }
  alert->Show();
}

}  // namespace Quorvanta::Json
