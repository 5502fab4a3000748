// Wall time of the sample's training bot run, one program run per iteration: the load,
// the guide played card by card on the virtual clock, the recording written, exit 99.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_BotTrainingRun(benchmark::State& state) {
  const std::string source = QV_SOURCE_DIR;
  // The recording goes to the working directory: a folder of the benchmark's own.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-bot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string command = std::string("cd '") + folder.string() + "' && '" + QV_PROGRAM +
                              "' play --bot --store '" + source + "/scenarios/store' --launch '" +
                              source + "/scenarios/default/launch.json' --login '" + source +
                              "/scenarios/default/login.json' >/dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 99) {
      state.SkipWithError("the bot run did not end with 99");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_BotTrainingRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
