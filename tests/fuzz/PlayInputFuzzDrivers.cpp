/*
 * Feeds raw bytes to the readers of a play's outside input and carries on with whatever they
 * accept. Each driver resets the engine and captures the log before its reader runs. Learner files
 * and bot recordings pass through a scratch file, regression recordings are read from memory,
 * translations arrive as a scripted HTTP answer, and launcher messages become page navigations.
 * The two recording drivers also write and reread what they read, and trap on a mismatch. The
 * translation and launcher drivers change process-wide settings and set them again before they
 * return.
 */
#include "tests/fuzz/PlayInputFuzzDrivers.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Learner.h"
#include "app/LearnerSteps.h"
#include "automation/bot/BotHandsRecorder.h"
#include "automation/recorders/RegressionTestRecorder.h"
#include "core/ActivityContext.h"
#include "core/launcher/TabletMenuWebView.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "ui/localization/GlobalizationController.h"

namespace playfuzz {

namespace {

// The view does not own the bytes and has no terminating zero, so it is valid only while the
// caller's buffer is.
std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process for the files the readers take by path.
const std::filesystem::path& Scratch() {
  // Made once, on first use. The process id in the name keeps fuzzers running side by side from
  // overwriting each other's files.
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qv-play-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

std::filesystem::path WriteScratch(const std::string& name, std::string_view text) {
  const std::filesystem::path file = Scratch() / name;
  // The temporary stream closes at the end of this statement, so the text is written out before a
  // reader gets the path. Truncating keeps the tail of a longer earlier input out of a shorter
  // one, and binary mode leaves line ends as they are.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  return file;
}

bool Finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A finding: what was written does not read back as what was read.
[[noreturn]] void Mismatch() {
  // Ends the process even in builds where assert is compiled out, so a fuzzer records the input as
  // a crash.
  __builtin_trap();
}

}  // namespace

void FuzzLearnerFile(const uint8_t* data, size_t size) {
  using Quorvanta::App::Learner;
  engine::Engine::Reset();
  engine::LogCapture quiet;
  std::string error;
  std::optional<Learner::Json> steps =
      Learner::Read(WriteScratch("learner.json", Text(data, size)), error);
  if (!steps) return;
  // A screenshot step writes a file wherever the input names; the world has no renderer to
  // draw one anyway.
  Learner::Json kept = Learner::Json::array();
  for (const Learner::Json& step : *steps) {
    // The checks run left to right because key() needs an object with at least one entry.
    // Non-objects and {} are kept without reaching it.
    if (!(step.is_object() && !step.empty() && step.begin().key() == "screenshot"))
      kept.push_back(step);
  }
  Quorvanta::App::LearnerContext context;
  // Both callbacks hold a copy of this pointer, so the stop check sees the frames that the frame
  // callback counts.
  auto frames = std::make_shared<int>(0);
  context.frame = [frames] {
    ++*frames;
    engine::Player::Frame();
  };
  // Bounds the run when a step waits for something that this empty world will not provide.
  context.stopped = [frames] { return *frames >= 300; };
  const Learner::Json entries = Learner::Run(kept, context);
  std::ostringstream out;
  Learner::WriteText(entries, out);
}

void FuzzBotRecording(const uint8_t* data, size_t size) {
  using Quorvanta::BotHands::BotHandsRecorder;
  using Quorvanta::BotHands::BotHandsRecorderEvent;
  engine::Engine::Reset();
  engine::LogCapture quiet;
  if (!BotHandsRecorder::LoadFile(WriteScratch("botHandsRecording.json", Text(data, size)))) return;
  const std::vector<BotHandsRecorderEvent> events = BotHandsRecorder::emulationEvents();
  bool finite = true;
  for (const BotHandsRecorderEvent& event : events) {
    const float wait = BotHandsRecorder::ClampWait(event.timeBeforeEvent);
    // Written as a negated range so that NaN is caught too: both comparisons are false for it, and
    // the negation traps.
    if (!(wait >= 0.0f && wait <= BotHandsRecorder::kLongestWait)) Mismatch();
    // One non-finite field in any event turns off the comparison for the whole recording. JSON has
    // no number for NaN or infinity, and NaN does not equal itself.
    finite = finite && std::isfinite(event.timeBeforeEvent) && std::isfinite(event.topBarOffset) &&
             Finite(event.clickPtSS1) && Finite(event.clickPtSS2);
  }
  const auto again = BotHandsRecorder::FromJson(BotHandsRecorder::ToJson(events));
  // The rewriting above runs for non-finite recordings as well; only this equality check depends
  // on the flag.
  if (finite && (!again || *again != events)) Mismatch();
}

void FuzzRegressionRecording(const uint8_t* data, size_t size) {
  using Quorvanta::RegressionTest::MouseEventContainer;
  using Quorvanta::RegressionTest::TestRecorder;
  engine::Engine::Reset();
  engine::LogCapture quiet;
  MouseEventContainer read;
  if (!TestRecorder::FromJson(std::string(Text(data, size)), read)) return;
  MouseEventContainer again;
  // What was written must be accepted again and hold the same number of events.
  if (!TestRecorder::FromJson(TestRecorder::ToJson(read), again) ||
      again.events.size() != read.events.size())
    Mismatch();
}

void FuzzTranslations(const uint8_t* data, size_t size) {
  using Quorvanta::ActivityContext;
  using Quorvanta::Globalization::GlobalizationController;
  engine::Engine::Reset();
  engine::LogCapture quiet;
  const std::string text(Text(data, size));
  auto transport = std::make_unique<engine::ScriptedTransport>();
  // This address is the base address set below plus the language code and ".json", so the three
  // have to change together.
  transport->Always(engine::HttpMethod::Get, "https://tr.test/es_mx.json",
                    engine::ScriptedResponse::Text(200, text));
  // The scripted transport has to be in place before LoadGlobalization starts the fetch.
  engine::HttpClient::Main().SetTransport(std::move(transport));
  GlobalizationController::translationsBaseUrl() = "https://tr.test/";
  const std::string language = ActivityContext::language_str();
  ActivityContext::language_str() = "es_mx";
  GlobalizationController* controller = GlobalizationController::Instance();
  controller->LoadGlobalization();
  // The load gets three frames before the scene document is added and the tables are walked.
  engine::Player::Run(3);
  (void)controller->AddSceneDocument(text);
  for (const auto& [key, translated] : controller->staticTranslations) {
    (void)controller->GetTranslation(key);
    (void)GlobalizationController::GetRegionText(translated);
  }
  for (const auto& [id, entry] : controller->languageDatas) {
    for (const auto& translation : entry.translations) {
      (void)controller->GetTranslation(id, translation.key, "");
      (void)GlobalizationController::GetRegionText(translation.data);
    }
  }
  // The language and base address are static settings, so they are set again here for whatever
  // runs next in this process. The client gets a new transport without the scripted answer.
  ActivityContext::language_str() = language;
  GlobalizationController::translationsBaseUrl().clear();
  engine::HttpClient::Main().SetTransport(std::make_unique<engine::ScriptedTransport>());
}

void FuzzLauncherMessages(const uint8_t* data, size_t size) {
  using Quorvanta::Navigation::TabletMenuWebView;
  engine::Engine::Reset();
  engine::LogCapture quiet;
  // A copy of the current root, which the last line of this function puts back.
  const std::filesystem::path root = engine::Resources::root();
  WriteScratch("TabletAppDetails.json",
               R"({"startUrl":"https://lms.test/launcher?site=1","appName":"Furnaces","qa":true})");
  engine::Resources::root(Scratch());
  TabletMenuWebView* home = engine::SceneObject::Create("Home")->AddComponent<TabletMenuWebView>();
  auto view = std::make_unique<engine::HeadlessWebView>();
  // Ownership of the view moves to the home below; this plain pointer stays usable only while the
  // home keeps the view.
  engine::HeadlessWebView* page = view.get();
  home->SetWebView(std::move(view));
  // The home gets a frame to start before the first message arrives.
  engine::Player::Frame();
  const std::string_view input = Text(data, size);
  // The <= lets the text after the last newline count as a line even when it is empty. Empty input
  // gives one empty navigation, and "a\n" gives "a" and then "".
  for (size_t at = 0; at <= input.size();) {
    // Without a newline find returns npos, which min turns into the end of the input.
    const size_t end = std::min(input.find('\n', at), input.size());
    page->NavigateFromPage(std::string(input.substr(at, end - at)));
    at = end + 1;
  }
  engine::Player::Run(3);
  engine::Resources::root(root);
}

}  // namespace playfuzz
