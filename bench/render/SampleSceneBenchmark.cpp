// Frame time of the sample scene as "quorvanta play" shows it after the load (the furnace
// room, its UI and its cameras) at 1920 x 1080, beside a minimal OpenGL program drawing the
// meshes the scene's camera sees. The frames are drawn from inside a learner step of this
// benchmark, while the play holds the scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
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

benchmark::State* running = nullptr;
bool minimal = false;
bool measured = false;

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

LearnerOutcome Frames(const LearnerSteps::Json&, const LearnerSteps::Json&, LearnerContext&) {
  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  if (renderer == nullptr || running == nullptr) return {false, "no OpenGL"};
  benchmark::State& state = *running;
  measured = true;
  if (!minimal) {
    for (auto _ : state)
      benchmark::DoNotOptimize(renderer->RenderScreen(1920, 1080));
    state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
    state.counters["cameras"] = renderer->lastFrame().cameras;
    return {true, ""};
  }
  renderer->RenderScreen(1920, 1080);
  engine::Camera* eye = nullptr;
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (camera->targetTexture.get() == nullptr) eye = camera;
  }
  if (eye == nullptr) return {false, "no camera"};
  eye->aspect(1920.0f / 1080.0f);
  const engine::Matrix4x4 viewProjection = eye->projectionMatrix() * eye->worldToCameraMatrix();
  bench::MinimalGl program;
  if (!program.Init(1920, 1080)) return {false, "the minimal program does not build"};
  const auto draws = VisibleMeshes(program);
  for (auto _ : state) {
    program.Frame(viewProjection, draws);
    benchmark::DoNotOptimize(program.picture().data());
  }
  state.counters["draw_calls"] = static_cast<double>(draws.size());
  eye->ResetAspect();
  return {true, ""};
}

const LearnerSteps::Registrar frames("bench_frames", {false, &Frames, {}});

void Play(benchmark::State& state, bool minimalProgram) {
  running = &state;
  minimal = minimalProgram;
  measured = false;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-bench-sample-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  qv::test::PlaySampleLearner(folder, R"([{"bench_frames": null}])");
  std::filesystem::remove_all(folder);
  running = nullptr;
  if (!measured) state.SkipWithError("the play did not reach the learner's step");
}

void BM_SampleSceneFrameAt1080p(benchmark::State& state) {
  Play(state, false);
}
void BM_SampleSceneMinimalProgramAt1080p(benchmark::State& state) {
  Play(state, true);
}

}  // namespace

BENCHMARK(BM_SampleSceneFrameAt1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneMinimalProgramAt1080p)->Unit(benchmark::kMillisecond);
