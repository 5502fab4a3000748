// Wall time of "quorvanta play --report json" on the bundled sample store, one program
// run per iteration.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

void Play(benchmark::State& state, const char* scenario) {
  const std::string source = QV_SOURCE_DIR;
  const std::string command =
      std::string("'") + QV_PROGRAM + "' play --report json --store '" + source +
      "/scenarios/store' --launch '" + source + "/scenarios/default/launch.json' --login '" +
      source + "/scenarios/default/login.json' --scenario " + scenario + " >/dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: -1 means no child could be started, and
    // a run ended by a signal has no exit code, so WIFEXITED must be tested before WEXITSTATUS.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("quorvanta play failed");
      break;
    }
  }
}

void BM_PlayJsonScene(benchmark::State& state) {
  Play(state, "scene-1");
}
void BM_PlaySceneBundle(benchmark::State& state) {
  Play(state, "scene-2");
}

}  // namespace

// The work runs in a child process, which this process's own CPU time hardly shows, so the wall
// time is what counts.
BENCHMARK(BM_PlayJsonScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PlaySceneBundle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
