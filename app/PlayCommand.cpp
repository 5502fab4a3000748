#include "app/PlayCommand.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AuthoringReport.h"
#include "app/BotReport.h"
#include "app/ElementsReport.h"
#include "app/Learner.h"
#include "app/LearnerSteps.h"
#include "app/NavigationReport.h"
#include "app/PlayReport.h"
#include "app/PlayReportMenus.h"
#include "app/PlayWindow.h"
#include "app/ProjectSetup.h"
#include "app/TerminalDialogPresenter.h"
#include "app/TerminalProgress.h"
#include "app/UnitTestReport.h"
#include "app/VrReport.h"
#include "automation/bot/BotHandsEmulator.h"
#include "automation/recorders/RegressionTestRecorder.h"
#include "core/launcher/TabletMenu.h"
#include "core/launcher/TabletMenuWebView.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "core/scenario/LoadingText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/Json.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "guides/tours/TourStartup.h"
#include "interaction/InteractionManager.h"
#include "platform/PlatformBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/UserBridge.h"
#include "platform/local/LocalPlatformServer.h"
#include "platform/local/LocalPlatformStore.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogEvents.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/EndSimulationDialog.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/MainUIScene.h"

namespace Quorvanta::App {

namespace {

using Json = nlohmann::ordered_json;
using Loader = Quorvanta::Json::JsonLoaderObject;

// Deepest nesting of objects and arrays in a record the play reads; deeper is refused
// (copying and writing JSON recurse).
constexpr int kMaxDepth = 128;

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read '" + file.string() + "'";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (engine::NestsDeeperThan(text.str(), kMaxDepth)) {
    error = "'" + file.string() + "' nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "'" + file.string() + "' is not a JSON object";
    return std::nullopt;
  }
  return json;
}

// A text member of a record; empty when it is missing or not a text.
std::string TextField(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The scene whose store folder has a default learner beside it.
constexpr const char* kSampleScene = "scene-1";

// The exit code of a window play whose window was closed before the scenario was left.
constexpr int kWindowClosedCode = 3;

constexpr const char* kStoreCopyPrefix = "quorvanta-play-";

// Copies left by plays that ended without cleaning up (a crash): their process is gone.
void RemoveStaleStoreCopies(const std::filesystem::path& temp) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kStoreCopyPrefix, 0) != 0) continue;
    const std::string digits = name.substr(std::string_view(kStoreCopyPrefix).size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    std::filesystem::remove_all(entry.path(), removeError);
  }
}

// A copy of the store in a temporary folder, removed again at the end: playing writes
// attempts into the store, and the bundled sample must stay as it is.
// Served in place, the store itself is served and kept: what the play saves there, a
// later play reads back.
class StoreCopy {
 public:
  bool Make(const std::filesystem::path& from, bool inPlace, std::string& error) {
    if (inPlace) {
      served_ = from;
      return true;
    }
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    RemoveStaleStoreCopies(temp);
    path_ = temp / (kStoreCopyPrefix + std::to_string(::getpid()));
    std::filesystem::remove_all(path_, ec);
    std::filesystem::copy(from, path_, std::filesystem::copy_options::recursive, ec);
    if (ec) {
      error = "cannot copy the store '" + from.string() + "': " + ec.message();
      return false;
    }
    served_ = path_;
    return true;
  }
  ~StoreCopy() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // The folder the local platform serves.
  const std::filesystem::path& path() const { return served_; }

 private:
  // The temporary copy, removed at the end; empty when serving in place.
  std::filesystem::path path_;
  std::filesystem::path served_;
};

// The play repeats exactly from run to run: nothing that happens in a frame depends on
// real time. Replies of the local platform are delivered in lockstep (each in the frame
// after the one that sent its request), and worker tasks run between frames, so their
// results arrive in the next frame's delivery stage. The bound only keeps a stuck
// transfer from stopping the play; it is wide, because a slow machine (a sanitizer build
// under load) must not drop a reply into a later frame and change the play.
constexpr std::chrono::seconds kLockstepLimit{60};

class Lockstep {
 public:
  Lockstep() : work_(std::make_shared<engine::ManualExecutor>()) {
    engine::HttpClient::Main().lockstep(kLockstepLimit);
    engine::Workers::SetExecutor(work_);
  }
  ~Lockstep() {
    engine::HttpClient::Main().lockstep(std::chrono::milliseconds(0));
    engine::Workers::SetExecutor(nullptr);
  }
  Lockstep(const Lockstep&) = delete;
  Lockstep& operator=(const Lockstep&) = delete;

  // The worker tasks sent so far, then one frame.
  void Step() {
    work_->RunAll();
    engine::Player::Frame();
  }

 private:
  std::shared_ptr<engine::ManualExecutor> work_;
};

}  // namespace

PlayCommand::PlayCommand(CLI::App& app) {
  command_ = app.add_subcommand("play", "Play a sample scenario end to end on a local platform");
  command_->add_option("--store", store_, "The store folder to serve")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  command_->add_flag("--in-place", inPlace_,
                     "Serve the store folder itself instead of a temporary copy: what the "
                     "play writes there (attempts, saved documents) stays for the next play");
  command_->add_option("--scenario", scenario_, "The scene id of the scenario")
      ->capture_default_str();
  command_->add_option("--level-mode", levelMode_, "The level mode of the learning resource")
      ->check(CLI::IsMember({"training", "challenge", "assessment"}))
      ->capture_default_str();
  command_->add_option("--learning-resource", learningResource_,
                       "A learning resource id (in place of --scenario and --level-mode)");
  command_
      ->add_option(
          "--launch", launch_,
          "The launch-details record to start from; given, it goes to the application core "
          "as it stands instead of through the launcher page")
      ->check(CLI::ExistingFile)
      ->capture_default_str();
  command_->add_option("--login", login_, "A file with the store user's username and password")
      ->check(CLI::ExistingFile)
      ->capture_default_str();
  command_->add_option("--report", report_, "The report's form")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  command_->add_option("--frames", frames_, "Frame limit of the load")
      ->check(CLI::Range(1, 1 << 30))
      ->capture_default_str();
  command_->add_flag("--vr", vr_, "VR behaviour (72 frames a second)");
  command_->add_option("--learner", learner_,
                       "A learner file whose steps run after the load, or \"none\" (the "
                       "sample scene plays default/learner.json beside the store)");
  command_->add_option("--pointer", pointer_, "The pointer device the learner uses")
      ->check(CLI::IsMember({"touch", "mouse"}))
      ->capture_default_str();
  command_->add_flag("--admin", admin_, "Turn admin edit mode on after the load");
  command_->add_flag("--save", save_, "With --admin: save the authored UI after the load");
  command_->add_flag("--qa", qa_, "A QA launch: the scenes' staging versions and the QA marker");
  pictures_.AddOptions(*command_);
  command_->add_option("--launcher", launcher_, "How the scenario is started")
      ->check(CLI::IsMember({"web", "native"}))
      ->capture_default_str();
  command_->add_option("--language", language_, "The launch record's language")
      ->check(CLI::IsMember({"en_us", "es_mx", "en_za"}));
  command_->add_option("--region", region_, "The launch record's region")
      ->check(CLI::IsMember({"us", "za"}));
  command_
      ->add_option("--measurement-system", measurementSystem_,
                   "The launch record's measurement system")
      ->check(CLI::IsMember({"Imperial", "Metric"}));
  command_->add_option("--answer", answers_,
                       "Answers to the dialogs, in the order they open: a button or row by "
                       "number or text, or field=text for a prompt field");
  command_->add_option("--goto", goto_,
                       "After the load, fly the camera to the inspection target of this name");
  command_->add_option("--open", open_,
                       "After the load, switch on the resource bar button of this label or id");
  command_->add_option("--tool", tool_,
                       "After the load, press the toolbox tile of this tool (name or caption)");
  command_->add_flag("--bot", botPlay_,
                     "The bot plays the scenario along its guide (training: recording its "
                     "inputs to botHandsRecording.json in the working directory; challenge and "
                     "assessment: replaying them), then the play ends with the bot's exit code");
  command_->add_flag("--bot-screenshots", botScreenshots_,
                     "The bot's screenshots mode: one picture per inspection target under the "
                     "data folder, then the play ends with the bot's exit code");
  command_
      ->add_option("--regression", regression_,
                   "The regression recorder after the load: record (saved when the "
                   "scenario is left) or playback")
      ->check(CLI::IsMember({"record", "playback"}));
  command_
      ->add_option("--regression-end-step", regressionEndStep_,
                   "Playback stops after the event that reaches this guide step (0: all)")
      ->needs("--regression");
  command_->add_flag("--unit-tests", unitTests_,
                     "After the load, run the electrical unit test of every measurement card");
}

namespace {
// Switches on the bar button whose record has this id or label, then runs frames until
// its windows have drawn their records. False when no drawn button matches.
bool OpenResourceWindow(const std::string& name, const std::function<void()>& frame) {
  auto* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return false;
  using UI::ResourceUI::ResourceBarButtonView;
  for (ResourceBarButtonView* button : loader->GetResourceElementsOfType<ResourceBarButtonView>()) {
    if (!button->data || (button->data->id != name && button->data->label() != name)) continue;
    loader->ToggleResourceButtonByID(button->data->id);
    for (int i = 0; i < 120 && (i < 2 || loader->ChildrenDrawingCount() > 0); ++i)
      frame();
    return true;
  }
  return false;
}
}  // namespace

bool PlayCommand::selected() const {
  return command_->parsed();
}

std::optional<std::string> PlayCommand::FindLearningResource(const std::filesystem::path& store,
                                                             const std::string& scene,
                                                             const std::string& levelMode,
                                                             std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(store / "learning_resources", ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string ignored;
    const auto record = ReadJsonFile(file, ignored);
    if (!record) continue;
    if (TextField(*record, "scene_id") == scene && TextField(*record, "level_mode") == levelMode) {
      return TextField(*record, "id");
    }
  }
  error = "the store has no " + levelMode + " learning resource for the scene '" + scene + "'";
  return std::nullopt;
}

namespace {
// Set by SIGINT and SIGTERM during a play: the play stops at the next frame, reports and
// cleans up. The handler is reset when it runs, so a second signal ends the process at once.
std::atomic<bool> interrupted{false};
std::atomic<int> interruptSignal{0};
extern "C" void OnInterrupt(int signal) {
  interruptSignal = signal;
  interrupted = true;
}

// The play's handlers of SIGINT and SIGTERM, put back as they were at the end.
class InterruptGuard {
 public:
  InterruptGuard() {
    interrupted = false;
    interruptSignal = 0;
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInt_);
    ::sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~InterruptGuard() {
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// The name of the signal that interrupted the play, or empty.
std::string InterruptName() {
  switch (interruptSignal.load()) {
    case 0:
      return {};
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(interruptSignal.load());
  }
}
}  // namespace

int PlayCommand::Run() {
  // Every way out that can be caught removes the store copy: returns, exceptions and the
  // interrupt signals (the copy's owner unwinds); copies left by a crash are removed by
  // the next play.
  InterruptGuard guard;
  try {
    ElementsReport::StartPlay();
    const int code = Play();
    if (interrupted) {
      // The shell's code for a process ended by the signal: 130 for SIGINT, 143 for SIGTERM.
      std::cerr << "quorvanta: the play was interrupted by " << InterruptName() << "\n";
      return 128 + interruptSignal.load();
    }
    return code;
  } catch (const std::exception& e) {
    std::cerr << "quorvanta: the play failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "quorvanta: the play failed\n";
  }
  return 2;
}

namespace {
// The loading dialog's "Start Simulation" button clicked as the event system clicks it, so
// the click goes through the listener the dialog bound; without the button object the
// dialog is started as the button would start it.
void PressStartSimulation(UI::DialogLoading& loading) {
  engine::SceneObject* start = UI::DialogLayout::Child(loading.sceneObject(), "StartSim");
  auto* button = start != nullptr ? start->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr || !button->IsInteractable() || !start->activeInHierarchy()) {
    loading.StartSimButtonClicked();
    return;
  }
  engine::PointerEventData click;
  engine::ExecuteEvents::Execute(start, click, engine::ExecuteEvents::pointerClickHandler);
}

// Presses the loading dialog's start button when it offers one and lets the dialog fade
// away (at most two seconds of frames); true when it was pressed.
bool StartSimulation(const std::function<void()>& step) {
  UI::DialogLoading* loading = UI::DialogManager::LoadingDialog();
  if (loading == nullptr || !loading->startSimShown() || !loading->isShown()) return false;
  PressStartSimulation(*loading);
  for (int i = 0; i < 120 && UI::DialogLoading::current() != nullptr; ++i)
    step();
  return true;
}

// The bar's Home button clicked as the event system clicks it; the confirmation it opened.
// Without a bar, or while its buttons take no clicks (the VR wrist display not looked at),
// the confirmation opens as the button would open it.
engine::Ref<UI::DialogAlert> PressHome() {
  std::vector<const UI::DialogAlert*> before;
  for (const UI::DialogAlert* open : engine::FindObjectsOfType<UI::DialogAlert>(true))
    before.push_back(open);
  const UI::ResourceUI::ResourceBarView* bar =
      UI::ResourceUI::ResourceBar::Instance()->resourceElement.get();
  engine::Button* home = bar != nullptr ? bar->homeButton.get() : nullptr;
  if (home != nullptr && home->IsInteractable() && home->sceneObject()->activeInHierarchy()) {
    engine::PointerEventData click;
    engine::ExecuteEvents::Execute(home->sceneObject(), click,
                                   engine::ExecuteEvents::pointerClickHandler);
    for (UI::DialogAlert* open : engine::FindObjectsOfType<UI::DialogAlert>(true)) {
      if (std::find(before.begin(), before.end(), open) == before.end()) return open;
    }
  }
  return EndSimulationDialog::ShowReturnToMainUIAlert();
}

// The learner's end of a loaded scenario: the start button when the loading dialog offers
// one, then Home. The confirmation takes the play's next answer, else "End".
PlayReport::Json EndByHome(const std::function<void()>& step) {
  PlayReport::Json end = PlayReport::Json::object();
  if (UI::DialogLoading* loading = UI::DialogLoading::current();
      loading != nullptr && loading->startSimShown() && loading->isShown()) {
    PressStartSimulation(*loading);
    end["started"] = true;
    step();
  }
  engine::Ref<UI::DialogAlert> alert = PressHome();
  step();  // the presenter shows it and gives it the next answer
  // No answer left for it: "End", the default.
  if (alert && alert->isShown()) TerminalDialogPresenter::PressKind(*alert, 0);
  end["asked"] = "Do you want to End Simulation?";
  end["left"] = Loader::unloading();
  return end;
}
}  // namespace

namespace {
// Frames (three seconds) of play after a bot's end before its report is taken.
constexpr int kBotSettleFrames = 180;

// Runs the play until the regression recorder has replayed its recording; empty when it
// did, else why not.
std::string AwaitRegressionPlayback(const std::function<void()>& step) {
  using RegressionTest::TestRecorder;
  const auto recorders = engine::FindObjectsOfType<TestRecorder>(true);
  TestRecorder* recorder = recorders.empty() ? nullptr : recorders.front();
  if (recorder == nullptr) return "the regression playback did not start";
  // Each event takes two seconds of play; a minute more covers the last waits.
  const int limit = (recorder->eventsToPlay * 2 + 60) * 60;
  for (int i = 0; i < limit && recorder->playbackState == TestRecorder::PlaybackState::Playing &&
                  !Loader::unloading() && !interrupted;
       ++i)
    step();
  switch (recorder->playbackState) {
    case TestRecorder::PlaybackState::Finished:
      return {};
    case TestRecorder::PlaybackState::Failed:
      return "the regression playback failed: " + recorder->playbackError;
    default:
      return "the regression playback ended early: " + std::to_string(recorder->eventsPlayed) +
             " of " + std::to_string(recorder->eventsToPlay) + " events replayed";
  }
}
}  // namespace

int PlayCommand::Play() {
  const bool json = report_ == "json";
  // Progress, dialogs and logs go to standard error when standard output carries JSON.
  std::ostream& screen = json ? std::cerr : std::cout;
  const bool screenIsTerminal = isatty(json ? STDERR_FILENO : STDOUT_FILENO) != 0;
  const auto fail = [](const std::string& message) {
    std::cerr << "quorvanta: " << message << "\n";
    return 2;
  };
  // A store brings its launch record and login in "default" beside it, as it brings its
  // default learner; the options, when given, win.
  const std::filesystem::path beside = std::filesystem::path(store_).parent_path() / "default";
  std::error_code besideError;
  if (command_->count("--launch") == 0 &&
      std::filesystem::is_regular_file(beside / "launch.json", besideError))
    launch_ = (beside / "launch.json").string();
  if (command_->count("--login") == 0 &&
      std::filesystem::is_regular_file(beside / "login.json", besideError))
    login_ = (beside / "login.json").string();

  std::string error;
  std::error_code storeError;
  if (!std::filesystem::is_directory(store_, storeError)) {
    return fail("the store folder '" + store_ +
                "' was not found (run from the repository root or give --store)");
  }
  std::string resourceId = learningResource_;
  if (resourceId.empty()) {
    const auto found = FindLearningResource(store_, scenario_, levelMode_, error);
    if (!found) return fail(error);
    resourceId = *found;
  }
  // The launch names the app by the id of the app the scene belongs to.
  std::string appId, sceneId, sceneName, resourceName, resourceMode;
  if (const auto lr = ReadJsonFile(
          std::filesystem::path(store_) / "learning_resources" / (resourceId + ".json"), error)) {
    sceneId = TextField(*lr, "scene_id");
    resourceName = TextField(*lr, "name");
    resourceMode = TextField(*lr, "level_mode");
    if (sceneId.empty() || !WebPlatform::Local::LocalPlatformStore::IsValidId(sceneId)) {
      error = "its \"scene_id\" is not a record id";
    } else if (const auto sceneRecord = ReadJsonFile(
                   std::filesystem::path(store_) / "scenes" / (sceneId + ".json"), error)) {
      appId = TextField(*sceneRecord, "app_id");
      sceneName = TextField(*sceneRecord, "name");
    }
  }
  if (appId.empty()) return fail("the learning resource '" + resourceId + "': " + error);
  auto record = ReadJsonFile(launch_, error);
  if (!record) return fail(error);
  const auto login = ReadJsonFile(login_, error);
  if (!login) return fail(error);
  // The learner's steps are read before anything starts, so a bad file costs no load.
  std::optional<Json> learnerSteps;
  // A regression playback replays a recorded learner in place of the default one; in a
  // window the person plays, and a scripted learner runs there only when named.
  if (learner_.empty() && regression_ != "playback" && sceneId == kSampleScene &&
      !pictures_.windowAsked()) {
    // "store/" and "store" name the same folder; its parent holds "default/".
    std::filesystem::path folder = std::filesystem::path(store_).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    const std::filesystem::path sample = folder.parent_path() / "default" / "learner.json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(sample, ec)) {
      learnerSteps = Learner::Read(sample, error);
      if (!learnerSteps) return fail(error);
    } else {
      std::cerr << "quorvanta: no default learner beside the store ('" << sample.string()
                << "' was not found): the play runs no learner steps\n";
    }
  } else if (!learner_.empty() && learner_ != "none") {
    learnerSteps = Learner::Read(learner_, error);
    if (!learnerSteps) return fail(error);
  }

  StoreCopy store;
  if (!store.Make(store_, inPlace_, error)) return fail(error);
  WebPlatform::Local::LocalPlatformServer server(store.path());
  if (!server.Start(0, &error)) return fail(error);
  engine::Log::InfoFormat("Local platform on {0}", server.root());
  WebPlatform::PlatformSettings::current() = WebPlatform::PlatformSettings::Local(server.port());
  // The local platform serves the translations documents beside its content.
  Globalization::GlobalizationController::translationsBaseUrl() = server.root() + "/translations/";

  ConfigureProject();
  if (!pictures_.Open()) return 2;
  engine::Application::isVR(vr_);
  InteractionSystem::InteractionManager::pointerIsTouch() = pointer_ == "touch";
  engine::Time::UseVirtualClock(vr_ ? engine::Time::kVrFrameTime : engine::Time::kFrameTime);
  Lockstep lockstep;

  // The play starts as the tablet does: on the menu scene with the launcher's web view.
  if (!engine::SceneManager::IsRegistered(Loader::kTabletMenuScene))
    engine::SceneManager::RegisterScene(Loader::kTabletMenuScene);
  engine::SceneManager::LoadScene(Loader::kTabletMenuScene, engine::LoadSceneMode::Single);
  engine::SceneObject* homeObject = engine::SceneObject::Create("TabletMenuWebView");
  auto* home = homeObject->AddComponent<Navigation::TabletMenuWebView>();
  // The launcher page is the local platform's; the app name is the launch file's.
  if (const auto details = home->tabletAppDetails()) {
    details->startUrl = server.root() + "/launcher/";
    if (const std::string app = TextField(*record, "app"); !app.empty()) details->appName = app;
  }
  // The application core, which the launcher waits for once the main UI has loaded.
  ActivityController::Instance();
  // The regression recorder starts with the scenario once it has loaded.
  if (!regression_.empty()) {
    Loader::regressionMode() =
        regression_ == "record" ? Loader::RegressionMode::Record : Loader::RegressionMode::Playback;
    RegressionTest::TestRecorder::endStep() = regressionEndStep_;
  }
  TerminalDialogPresenter presenter(screen, answers_, nullptr);
  presenter.Attach();

  // The store user logs in first; the launch record carries the session on.
  bool loggedIn = false;
  std::string loginError;
  WebPlatform::UserBridge::LogIn(
      TextField(*login, "username"), TextField(*login, "password"), "",
      [&loggedIn](std::shared_ptr<WebPlatform::User>) { loggedIn = true; }, {},
      [&loginError](std::string text) {
        if (!text.empty()) loginError = text;
      });
  const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!loggedIn && loginError.empty() && !interrupted &&
         std::chrono::steady_clock::now() < wallLimit)
    lockstep.Step();
  if (!loggedIn) return fail("the store user could not log in: " + loginError);

  PlayReport::Json nativeLists = PlayReport::Json::array();
  if (launcher_ == "native") {
    // The native menu lists the local platform's apps, scenes and learning resources;
    // the play picks the asked scenario at each level as the learner would.
    std::string appName;
    if (const auto app =
            ReadJsonFile(std::filesystem::path(store_) / "apps" / (appId + ".json"), error))
      appName = TextField(*app, "name");
    auto* menu = engine::SceneObject::Create("TabletMenu")->AddComponent<Navigation::TabletMenu>();
    const auto walk = [&](const char* level, const std::string& pick) {
      for (int i = 0; i < 600 && menu->OptionTexts().empty() && !interrupted; ++i)
        lockstep.Step();
      const bool back = menu->backButton && menu->backButton->sceneObject()->activeSelf();
      nativeLists.push_back({{"level", level},
                             {"back", back ? menu->backButtonText->text() : std::string()},
                             {"options", menu->OptionTexts()}});
      return menu->Choose(pick);
    };
    if (!walk("apps", appName) || !walk("scenes", sceneName) ||
        !walk("learning resources", resourceName + " (" + resourceMode + ")"))
      return fail("the native lists do not offer the learning resource '" + resourceId + "'");
  } else if (command_->count("--launch") > 0 || botScreenshots_ || botPlay_) {
    // A launch record given by hand reaches the application core as it stands, beside the
    // main UI, so that a record the core cannot read shows the core's own alert.
    (*record)["learning_resource_id"] = resourceId;
    (*record)["activity_item_id"] = appId;
    (*record)["platform"] = server.root();
    (*record)["username"] = WebPlatform::UserBridge::user()->name;
    (*record)["token"] = WebPlatform::UserBridge::user()->token;
    if (!language_.empty()) (*record)["language"] = language_;
    if (!region_.empty()) (*record)["region"] = region_;
    if (!measurementSystem_.empty()) (*record)["measurement_system"] = measurementSystem_;
    if (qa_) (*record)["qa"] = true;
    if (botScreenshots_) (*record)["botHands"] = 2;
    if (botPlay_) (*record)["botHands"] = 1;
    engine::SceneManager::LoadScene(Loader::kMainUIScene, engine::LoadSceneMode::Additive);
    ActivityController::Instance()->StartApp(record->dump());
  } else {
    // The launcher page finishes loading and asks for the scenario.
    const auto launchValue = [&record](const std::string& given, const char* key) {
      return given.empty() ? TextField(*record, key) : given;
    };
    std::string message =
        std::string("fennowick://load?appId=") +
        WebPlatform::PlatformBridge::EscapeDataString(appId) +
        "&learningResourceId=" + WebPlatform::PlatformBridge::EscapeDataString(resourceId);
    for (const auto& [key, value] :
         {std::pair<const char*, std::string>{"language", launchValue(language_, "language")},
          {"measurement_system", launchValue(measurementSystem_, "measurement_system")},
          {"region", launchValue(region_, "region")}}) {
      if (!value.empty())
        message +=
            std::string("&") + key + "=" + WebPlatform::PlatformBridge::EscapeDataString(value);
    }
    // The page marks a QA launch with "1".
    if (qa_) message += "&qa=1";
    if (auto* page = dynamic_cast<engine::HeadlessWebView*>(&home->webView())) {
      page->PageStarted(page->url());
      page->PageProgress(1.0f);
      page->PageFinished();
      page->NavigateFromPage(message);
    }
    if (!home->launchedSimulation) return fail("the launcher did not take the page's \"load\"");
  }

  // A fatal load error and a replay without its recording write their rows as the load
  // ends, so the bot's report counts rows from before the load.
  BotReport bot;
  if (botScreenshots_ || botPlay_) bot.Watch();
  TerminalProgress progress(screen, screenIsTerminal);
  int32_t frames = 0;
  const auto loadLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const auto loaded = [] { return Loader::Instance() != nullptr && Loader::finishedLoading(); };
  // An alert stops the load until a person answers it; the play ends there. The scene is
  // searched for a showing alert only once one has been shown: until then every frame's
  // check is a flag, heard of through the dialogs' shown event.
  bool alertEverShown = false;
  const engine::Connection alertShown = UI::DialogEvents::shown().Connect(
      engine::Delegate<UI::MaterialDialog*>([&alertEverShown](UI::MaterialDialog* dialog) {
        if (dynamic_cast<UI::DialogAlert*>(dialog) != nullptr) alertEverShown = true;
      }));
  for (const UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>(true))
    if (alert->isShown()) alertEverShown = true;
  const auto alerted = [&alertEverShown]() -> const UI::DialogAlert* {
    if (!alertEverShown) return nullptr;
    for (const UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>(true)) {
      if (alert->isShown()) return alert;
    }
    return nullptr;
  };
  while (!loaded() && alerted() == nullptr && frames < frames_ && !interrupted &&
         !engine::Application::quitRequested() && std::chrono::steady_clock::now() < loadLimit) {
    lockstep.Step();
    ++frames;
    // In VR the learner wears the rig once the launcher has put its own cameras away and
    // the main UI is up; it outlives every scene.
    if (vr_) VrReport::SpawnRig();
    const UI::DialogLoading* dialog = UI::DialogLoading::current();
    progress.Update(dialog ? dialog->progress() : 0.0f,
                    dialog ? dialog->loadingText() : LoadingText::text());
  }
  // The frame that lays the alert out, so that the report gives its size.
  if (alerted() != nullptr && !interrupted) lockstep.Step();
  const bool finished = loaded();
  if (finished) progress.Finish();
  // The learner starts the simulation when the loading dialog offers its start button, so
  // the bot, the options and the learner's steps act on the scenario, not under the
  // loading sheet.
  // The bot's routine runs in the frames that start the simulation too: its report has
  // watched the log and the pictures since before the load.
  // In a window without a scripted learner the person presses it.
  const bool personStarts = pictures_.windowAsked() && !learnerSteps;
  const bool started = finished && alerted() == nullptr && !personStarts &&
                       StartSimulation([&lockstep] { lockstep.Step(); });
  if ((botScreenshots_ || botPlay_) && finished) {
    const int code = bot.Run([&lockstep] { lockstep.Step(); }, std::chrono::seconds(300),
                             [] { return interrupted.load(); });
    // The model goes on after the bot's last input (a burner lights a moment after its
    // switch is mended): the report shows it once that has settled.
    for (int i = 0; i < kBotSettleFrames && !interrupted; ++i)
      lockstep.Step();
    PlayReport::Json report = PlayReport::Gather(resourceId, finished, frames);
    report["bot"] = bot.Gather(botScreenshots_ ? "screenshots" : "");
    if (interrupted) report["interrupted"] = InterruptName();
    if (json) {
      std::cout << report.dump(2) << "\n";
    } else {
      PlayReport::WriteText(report, std::cout);
      BotReport::WriteText(report["bot"], std::cout);
    }
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
    server.Stop();
    if (code < 0 && !interrupted) {
      std::cerr << "quorvanta: the bot did not end the run within 300 s\n";
      return 1;
    }
    if (code != BotHands::BotHandsEmulator::kExitFinished) {
      const std::string reason = BotReport::Reason(report["bot"]);
      std::cerr << "quorvanta: the bot ended with exit code " << code
                << (reason.empty() ? std::string() : ": " + reason) << "\n";
    }
    return code;
  }
  if (engine::Application::quitRequested()) return engine::Application::exitCode();
  // After the load the play goes on in the window, on the real clock, when there is one;
  // once the window is closed the frames run without it.
  PlayWindow* window = pictures_.window();
  const std::function<void()> step = [&lockstep, window] {
    if (window == nullptr || !window->Frame([&lockstep] { lockstep.Step(); })) lockstep.Step();
  };
  bool reached = true;
  Json gotoReport = nullptr;
  if (finished) {
    // Guided tours start with the scene: tour records, progress and membership.
    UI::ResourceUI::InteractionHelper::StartTours();
    NavigationReport::Watch();
    if (vr_) VrReport::AfterLoad();
    if (!goto_.empty()) {
      reached = vr_ ? VrReport::Goto(goto_, step) : NavigationReport::Goto(goto_, step);
      if (!reached) std::cerr << "quorvanta: no inspection target named '" << goto_ << "'\n";
      // Where the flight left the camera, before any learner step moves it on.
      const Json where = vr_ ? Json::object() : NavigationReport::Gather();
      gotoReport = {{"target", goto_},
                    {"reached", reached},
                    {"current", where.value("current", Json())},
                    {"position", where.value("position", Json())}};
    }
    if (!open_.empty() && !OpenResourceWindow(open_, step)) {
      std::cerr << "quorvanta: no resource bar button named '" << open_ << "'\n";
      reached = false;
    }
    if (!tool_.empty() && !PlayReportMenus::PressTool(tool_, step)) {
      std::cerr << "quorvanta: no toolbox tile for the tool '" << tool_ << "'\n";
      reached = false;
    }
  }
  // An asked-for save that was refused, kept a document or failed ends the play with 1.
  bool saved = true;
  if (finished && admin_ && !interrupted) saved = AuthoringReport::Run(save_, step);
  // An alert already up here keeps the learner from starting: the play stopped at it.
  const bool alertBeforeLearner = alerted() != nullptr;
  Json unitTests = nullptr;
  if (finished && unitTests_ && alerted() == nullptr) unitTests = UnitTestReport::Run(step);
  Json learnerReport = Json::array();
  if (finished && learnerSteps && alerted() == nullptr) {
    LearnerContext context;
    context.frame = step;
    context.stopped = [window] {
      return interrupted.load() || engine::Application::quitRequested() ||
             (window != nullptr && window->closed());
    };
    context.vr = vr_;
    // Leaving the scenario by an answer waits until the learner's steps are done.
    presenter.HoldLeaving(true);
    learnerReport = Learner::Run(*learnerSteps, context);
    presenter.HoldLeaving(false);
  }
  // A regression playback runs until it has replayed its recording.
  std::string regressionFailure;
  if (finished && regression_ == "playback") regressionFailure = AwaitRegressionPlayback(step);
  const int picturesCode = pictures_.BeforeLeaving(step);

  // In the window the learner plays on until the scenario is left through Home and "End",
  // the window is closed or the play is interrupted; the report shows the scenario as it
  // was then.
  std::string ending;
  if (window != nullptr) {
    while (!interrupted && !window->closed() && !engine::Application::quitRequested() &&
           !(finished && Loader::unloading()))
      step();
    ending = interrupted                       ? "interrupted"
             : window->closed()                ? "window closed"
             : finished && Loader::unloading() ? "end"
                                               : "quit";
  }

  PlayReport::Json report = PlayReport::Gather(resourceId, finished, frames);
  report["screen"] = UI::MainUIScene::Report();
  report["learner"] = learnerReport;
  report["navigation"] = NavigationReport::Gather();
  if (vr_) report["vr"] = VrReport::Gather();
  report["tours"] = UI::ResourceUI::InteractionHelper::TourReport();
  if (admin_) report["authoring"] = AuthoringReport::Gather();
  if (unitTests_) report["unit_tests"] = unitTests;
  if (const UI::DialogAlert* alert = alerted()) {
    report["stopped_at"] = {{"title", alert->titleText}, {"body", alert->bodyText}};
    report["stopped_at"]["before_learner"] = alertBeforeLearner || !finished;
  }
  if (!gotoReport.is_null()) report["goto"] = gotoReport;
  if (interrupted) report["interrupted"] = InterruptName();
  if (window != nullptr) {
    report["end"] = {{"how", ending}, {"left", Loader::unloading()}};
    // Leaving the scenario sends the attempt to the host page and unloads back to the menu.
    for (int i = 0; i < 600 && Loader::unloading() && !interrupted; ++i)
      step();
  } else if (finished && presenter.PressHeldLeave()) {
    // The learner answered "Back to the Course Page" (or "End"): the report above was
    // taken first, and now the scenario is left.
    report["end"] = {{"left_by", presenter.heldLeaveText()}, {"left", Loader::unloading()}};
    for (int i = 0; i < 600 && Loader::unloading() && !interrupted; ++i)
      step();
  } else if (finished) {
    report["end"] = EndByHome(step);
    if (started) report["end"]["started"] = true;
    // Leaving the scenario sends the attempt to the host page and unloads back to the menu.
    for (int i = 0; i < 600 && Loader::unloading() && !interrupted; ++i)
      step();
  }
  report["attempts"] = PlayReport::HostPageCalls();
  report["dialogs"] = presenter.Report();
  if (report.contains("ui")) report["ui"]["notifications"] = presenter.NotificationsReport();
  report["launcher"] = PlayReport::Launcher(
      launcher_ != "native" && command_->count("--launch") > 0 ? "record" : launcher_);
  if (launcher_ == "native") report["launcher"]["lists"] = nativeLists;
  if (json) {
    std::cout << report.dump(2) << "\n";
  } else {
    PlayReport::WriteText(report, std::cout);
    UI::MainUIScene::WriteText(report["screen"], std::cout);
    NavigationReport::WriteText(report["navigation"], std::cout);
    if (report.contains("goto")) NavigationReport::WriteGotoText(report["goto"], std::cout);
    if (report.contains("vr")) VrReport::WriteText(report["vr"], std::cout);
    UI::ResourceUI::InteractionHelper::WriteTourText(report["tours"], std::cout);
    if (admin_) AuthoringReport::WriteText(report["authoring"], std::cout);
    PlayReport::WriteLauncherText(report["launcher"], std::cout);
    if (unitTests_) UnitTestReport::WriteText(report["unit_tests"], std::cout);
    if (window != nullptr) std::cout << "The window play ended: " << ending << "\n";
  }
  // A fresh transport closes the kept-alive connections, so the server stops at once.
  engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
  server.Stop();
  if (picturesCode != 0) return picturesCode;
  // A window closed before the scenario was left through "End": no attempt was sent.
  if (ending == "window closed") return kWindowClosedCode;
  if (!finished) {
    const Json stopped = report.value("stopped_at", Json());
    std::cerr << "quorvanta: the scenario did not finish loading"
              << (stopped.is_object()
                      ? " (stopped at the alert \"" + stopped.value("title", std::string()) + "\")"
                      : std::string())
              << "\n";
    return 1;
  }
  if (!reached) return 1;
  // A play whose steps or checks failed ends as a failure, with one line that says why.
  for (size_t i = 0; i < learnerReport.size(); ++i) {
    const Json& step = learnerReport[i];
    if (step.value("ok", false)) continue;
    std::cerr << "quorvanta: learner step " << (i + 1) << " ("
              << (step["kind"].is_string() ? step["kind"].get<std::string>() : std::string("?"))
              << (step["target"].is_string() ? " " + step["target"].get<std::string>()
                  : step["target"].is_null() ? std::string()
                                             : " " + step["target"].dump())
              << ") failed: " << step.value("result", std::string()) << "\n";
    return 1;
  }
  if (unitTests_) {
    if (const std::string failed = UnitTestReport::FirstFailure(unitTests); !failed.empty()) {
      std::cerr << "quorvanta: the unit test of " << failed << " FAILED\n";
      return 1;
    }
  }
  if (!saved) {
    std::cerr << "quorvanta: the save was refused, kept a document or failed\n";
    return 1;
  }
  if (!regressionFailure.empty()) {
    std::cerr << "quorvanta: " << regressionFailure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace Quorvanta::App
