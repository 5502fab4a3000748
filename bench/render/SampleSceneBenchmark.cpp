// Frame time of the sample scene as "quorvanta play" shows it after the load (the furnace
// room, its UI and its cameras) at 1920 x 1080, beside a minimal OpenGL program drawing the
// meshes the scene's camera sees. The frames are drawn from inside a learner step of this
// benchmark, while the play holds the scene.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/LearnerSteps.h"
#include "bench/render/MinimalGl.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Find.h"
#include "tests/support/SamplePlay.h"

namespace {

using Quorvanta::App::LearnerContext;
using Quorvanta::App::LearnerOutcome;
using Quorvanta::App::LearnerSteps;

bool reached = false;

// CPU time of the whole process (the driver's drawing threads included), in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
bool failed = false;

// The console's report, on standard error (the play captures standard output for its
// report), noting whether any benchmark failed.
class Reporter final : public benchmark::ConsoleReporter {
 public:
  Reporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      failed = failed || run.error_occurred;
    ConsoleReporter::ReportRuns(runs);
  }
};

// The meshes the last screen camera sees, uploaded into the minimal program.
std::vector<bench::MinimalGl::Draw> VisibleMeshes(bench::MinimalGl& program) {
  std::vector<bench::MinimalGl::Draw> draws;
  for (engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
    if (!renderer->isVisibleToAnyCamera()) continue;
    const auto* filter = renderer->sceneObject()->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    if (mesh == nullptr || mesh->vertices().empty()) continue;
    std::vector<bench::MinimalGl::Vertex> vertices;
    for (size_t i = 0; i < mesh->vertices().size(); ++i) {
      const engine::Vector3 p = mesh->vertices()[i];
      const engine::Vector3 n =
          i < mesh->normals().size() ? mesh->normals()[i] : engine::Vector3(0, 0, 1);
      const engine::Vector2 uv = i < mesh->uv().size() ? mesh->uv()[i] : engine::Vector2();
      vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
    }
    std::vector<uint32_t> indices;
    for (int32_t t : mesh->triangles())
      indices.push_back(static_cast<uint32_t>(t));
    draws.push_back(
        {program.AddMesh(vertices, indices), renderer->transform()->localToWorldMatrix()});
  }
  return draws;
}

// The learner step: the benchmarks run here, while the play holds the loaded scene (one play
// for all of them: a second play in one process cannot log in to its local platform).
LearnerOutcome Frames(const LearnerSteps::Json&, const LearnerSteps::Json&, LearnerContext&) {
  if (engine::gl::GlRenderer::Instance() == nullptr) return {false, "no OpenGL"};
  reached = true;
  Reporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return {true, ""};
}

const LearnerSteps::Registrar frames("bench_frames", {false, &Frames, {}});

void BM_SampleSceneFrameAt1080p(benchmark::State& state) {
  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  const double cpu = ProcessCpuMs();
  for (auto _ : state)
    benchmark::DoNotOptimize(renderer->RenderScreen(1920, 1080));
  state.counters["process_cpu_ms"] =
      benchmark::Counter(ProcessCpuMs() - cpu, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
  state.counters["cameras"] = renderer->lastFrame().cameras;
}

void BM_SampleSceneMinimalProgramAt1080p(benchmark::State& state) {
  engine::gl::GlRenderer::Instance()->RenderScreen(1920, 1080);
  engine::Camera* eye = nullptr;
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (camera->targetTexture.get() == nullptr) eye = camera;
  }
  if (eye == nullptr) {
    state.SkipWithError("no camera");
    return;
  }
  eye->aspect(1920.0f / 1080.0f);
  const engine::Matrix4x4 viewProjection = eye->projectionMatrix() * eye->worldToCameraMatrix();
  eye->ResetAspect();
  // Built once: the scene stands still while the benchmarks run.
  static bench::MinimalGl program;
  static bool built = program.Init(1920, 1080);
  static const std::vector<bench::MinimalGl::Draw> draws =
      built ? VisibleMeshes(program) : std::vector<bench::MinimalGl::Draw>{};
  if (!built) {
    state.SkipWithError("the minimal program does not build");
    return;
  }
  const double cpu = ProcessCpuMs();
  for (auto _ : state) {
    program.Frame(viewProjection, draws);
    benchmark::DoNotOptimize(program.picture().data());
  }
  state.counters["process_cpu_ms"] =
      benchmark::Counter(ProcessCpuMs() - cpu, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = static_cast<double>(draws.size());
}

}  // namespace

BENCHMARK(BM_SampleSceneFrameAt1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneMinimalProgramAt1080p)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-sample-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto outcome = qv::test::PlaySampleLearner(folder, R"([{"bench_frames": null}])");
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  if (!reached) {
    // What the play said last tells why it stopped before the step.
    const std::string& out = outcome.output;
    std::cerr << "bench_render_sample: the play (exit " << outcome.exitCode
              << ") did not reach the benchmarks' step\n"
              << (out.size() > 2000 ? out.substr(out.size() - 2000) : out) << "\n";
    return 1;
  }
  return failed ? 1 : 0;
}
