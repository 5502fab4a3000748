/*
 * Starts the system from a launch-details record and turns the outcome into an exit code. Run()
 * gets the text from ReadRecord(), sets up the project, mode and clock, puts up the dialog manager
 * and its terminal presenter, and only then starts the activity, so that dialogs opened at the
 * start have somewhere to show. After the frame loop the outcome is tested in order: a quit
 * request, an unreadable record, a failed load.
 */
#include "app/LaunchCommand.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/ProjectSetup.h"
#include "app/TerminalDialogPresenter.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/serial/FieldJson.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::App {

LaunchCommand::LaunchCommand(CLI::App& app) {
  command_ = app.add_subcommand("launch", "Start the system with a launch-details record");
  command_->add_option("record", record_, "A launch-details JSON file, or the JSON text itself")
      ->required();
  // The range keeps the count positive and at most 1 << 30, which is 1073741824 and fits an int.
  command_->add_option("--frames", frames_, "Frame limit; the loop stops after this many frames")
      ->check(CLI::Range(1, 1 << 30))
      ->capture_default_str();
  command_->add_flag("--realtime", realtime_, "Run on the real-time clock instead of the virtual");
  command_->add_flag("--vr", vr_, "VR behaviour (72 frames a second)");
  command_->add_option("--answer", answers_,
                       "Button labels that answer the dialogs, in the order they open");
}

bool LaunchCommand::selected() const {
  return command_->parsed();
}

std::optional<std::string> LaunchCommand::ReadRecord(const std::string& argument,
                                                     std::string& error) {
  std::error_code ec;
  // The error-code form does not throw. That matters because the argument may be JSON text too
  // long to be a path, which then counts as no file and goes on to the text test.
  if (std::filesystem::is_regular_file(argument, ec)) {
    std::ifstream in(argument, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
      error = "cannot read the launch record file '" + argument + "'";
      return std::nullopt;
    }
    return text.str();
  }
  const auto first = argument.find_first_not_of(" \t\r\n");
  // Only the first character after blanks is looked at: the text {"a":1 passes here although it
  // does not parse, and Run() finds that out later.
  if (first != std::string::npos && argument[first] == '{') return argument;
  error = "no launch record file '" + argument + "' (give a file or JSON text)";
  return std::nullopt;
}

int LaunchCommand::Run() {
  std::string error;
  const auto record = ReadRecord(record_, error);
  if (!record) {
    std::cerr << "quorvanta: " << error << "\n";
    return 2;
  }

  ConfigureProject();
  engine::Application::isVR(vr_);
  if (realtime_) {
    engine::Time::UseRealClock();
  } else {
    // Only the virtual clock is given a frame time here, for VR or for normal play.
    engine::Time::UseVirtualClock(vr_ ? engine::Time::kVrFrameTime : engine::Time::kFrameTime);
  }
  engine::Log::InfoFormat("Launching with a record of {0} bytes", record->size());

  // The program's screen: the main UI's dialog manager, kept across scene loads, and the
  // terminal that shows its dialogs. Answers come from the "--answer" options, then from
  // standard input when it is not a terminal.
  engine::SceneObject* screen = engine::SceneObject::Create("DialogManager");
  screen->AddComponent<UI::DialogManager>();
  engine::Object::DontDestroyOnLoad(screen);
  TerminalDialogPresenter presenter(std::cout, answers_,
                                    isatty(STDIN_FILENO) ? nullptr : &std::cin);
  presenter.Attach();

  // A record that does not read still shows its dialog; the run then ends with 2, as for
  // a missing record, so that scripts can tell.
  std::string recordError;
  // This parse is only a check, kept for the exit code; StartApp() gets the raw text either way.
  const bool recordReads =
      engine::FieldJson::FromJson<ActivityController::AppDetails>(*record, {}, &recordError)
          .has_value();
  ActivityController* activity = ActivityController::Instance();
  if (activity != nullptr) activity->StartApp(*record);

  const int32_t ran = engine::Player::Run(frames_);
  // A quit request settles the exit code first, so the tests below are reached only when nothing
  // asked to quit.
  if (engine::Application::quitRequested()) return engine::Application::exitCode();
  engine::Log::InfoFormat("Frame limit of {0} frames reached", ran);
  if (!recordReads) {
    std::cerr << "quorvanta: the launch record does not read: " << recordError << "\n";
    return 2;
  }
  // A load that a fatal error stopped (and no retry mended).
  if (Json::JsonLoaderObject::fatalErrorCount() > 0 && !Json::JsonLoaderObject::finishedLoading()) {
    std::cerr << "quorvanta: the scenario did not load\n";
    return Json::JsonLoaderObject::kFatalErrorExitCode;
  }
  return 0;
}

}  // namespace Quorvanta::App
