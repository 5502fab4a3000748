// Replay speed of a bot recording on the virtual clock: a challenge replay of 3,000 events,
// almost all of them lead drags (about 26 frames each), on the sample store, one program run
// per iteration. The recording is the sample's training run (made once, by "play --bot")
// with its lead drags repeated, each copy without a wait before it, so that the replay
// still ends on the guide's final card with exit 99. Counter: events replayed per second
// of wall time. QV_BENCH_PROGRAM names another build of the program to measure instead.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

constexpr size_t kEvents = 3000;

std::string Program() {
  const char* other = std::getenv("QV_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : QV_PROGRAM;
}

bool Runs(const std::string& command, int expected) {
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == expected;
}

// The training run's recording with its drags repeated up to kEvents events; false when
// the run made none.
bool Lengthen(const std::filesystem::path& file) {
  std::ifstream in(file);
  const nlohmann::json recorded = nlohmann::json::parse(in, nullptr, false);
  if (!recorded.is_array() || recorded.empty()) return false;
  nlohmann::json drags = nlohmann::json::array();
  size_t lastDrag = 0;
  for (size_t i = 0; i < recorded.size(); ++i) {
    const int kind = recorded[i].value("emType", -1);
    if (kind == 3 || kind == 4) {
      drags.push_back(recorded[i]);
      lastDrag = i;
    }
  }
  if (drags.empty() || recorded.size() >= kEvents) return false;
  nlohmann::json events = nlohmann::json::array();
  for (size_t i = 0; i <= lastDrag; ++i)
    events.push_back(recorded[i]);
  const size_t rest = recorded.size() - lastDrag - 1;
  for (size_t i = 0; events.size() + rest < kEvents; ++i) {
    nlohmann::json copy = drags[i % drags.size()];
    copy["timeBeforeEvent"] = 0.0;
    events.push_back(copy);
  }
  for (size_t i = lastDrag + 1; i < recorded.size(); ++i)
    events.push_back(recorded[i]);
  std::ofstream(file) << events.dump() << "\n";
  return true;
}

void BM_BotReplay(benchmark::State& state) {
  const std::string source = QV_SOURCE_DIR;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string play = std::string("cd '") + folder.string() + "' && '" + Program() +
                           "' play --store '" + source + "/scenarios/store' --launch '" + source +
                           "/scenarios/default/launch.json' --login '" + source +
                           "/scenarios/default/login.json' --bot";
  if (!Runs(play + " >/dev/null 2>&1", 99) || !Lengthen(folder / "botHandsRecording.json")) {
    state.SkipWithError("the training run made no recording with drags");
    std::filesystem::remove_all(folder);
    return;
  }
  for (auto _ : state) {
    if (!Runs(play + " --level-mode challenge >/dev/null 2>&1", 99)) {
      state.SkipWithError("the replay did not end with 99");
      break;
    }
  }
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(kEvents) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_BotReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
