/*
 * Measures frames at 1920 x 1080 drawn by the engine's renderer: a furnace room, an almost empty
 * scene and a large UI window. The room is also drawn by bench::MinimalGl, which gives a figure to
 * hold the renderer's against. RenderFrames carries the renderer's cases: it resets the world,
 * lets a callback build the scene, and only then starts the CPU reading and the timed loop. The
 * minimal case builds the same room, but takes the camera's matrix and the visible boxes out of
 * the engine before its loop. Both ways report process CPU time per iteration beside the library's
 * own times.
 */
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <vector>

#include "bench/render/MinimalGl.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "tests/support/CubeMesh.h"

namespace engine {
namespace {

// CPU time of the whole process (the driver's drawing threads included), in milliseconds:
// steadier than the wall time on a loaded machine.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2500. Callers
  // use only the difference of two readings.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// `since` is a ProcessCpuMs reading taken after the setup and just before the loop; this is called
// right after the loop. kAvgIterations divides the difference by the iterations, so 600 ms over
// 200 frames shows as 3.
void CountProcessCpu(benchmark::State& state, double since) {
  state.counters["process_cpu_ms"] =
      benchmark::Counter(ProcessCpuMs() - since, benchmark::Counter::kAvgIterations);
}

// A room (floor, walls) around a furnace of 120 parts in three textured materials, lit by
// ambient light, a sun and three lamps, seen by one camera.
void BuildRoom() {
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(0.25f, 0.25f, 0.28f, 1));
  Texture2D* texture = Texture2D::Create(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float shade = ((x / 16 + y / 16) % 2 == 0) ? 0.9f : 0.6f;
      texture->SetPixel(x, y, Color(shade, shade * 0.95f, shade * 0.9f, 1));
    }
  }
  texture->Apply();
  std::vector<Material*> materials;
  // The three materials share one texture and differ only in color.
  for (const Color& c :
       {Color(0.7f, 0.7f, 0.75f, 1), Color(0.6f, 0.4f, 0.25f, 1), Color(0.3f, 0.3f, 0.3f, 1)}) {
    Material* m = Material::Create("Standard");
    m->color(c);
    m->SetTexture("_MainTex", texture);
    materials.push_back(m);
  }
  Mesh* box = qv::test::CubeMesh("Box");
  // Each part uses the same mesh and gets its size from its scale alone. The minimal benchmark
  // relies on this when it uploads a single box for all its draws.
  const auto place = [&](const Vector3& p, const Vector3& s, Material* m) {
    SceneObject* o = SceneObject::Create("Part");
    o->transform()->position(p);
    o->transform()->localScale(s);
    o->AddComponent<MeshFilter>()->sharedMesh(box);
    o->AddComponent<MeshRenderer>()->sharedMaterial(m);
  };
  // The floor comes first, then the walls at z = 3, x = -3 and x = 3. The side towards negative z
  // stays open, and the camera stands there at z = -2.5.
  place(Vector3(0, -0.05f, 0), Vector3(8, 0.1f, 8), materials[1]);
  place(Vector3(0, 1.5f, 3), Vector3(8, 3, 0.1f), materials[0]);
  place(Vector3(-3, 1.5f, 0), Vector3(0.1f, 3, 8), materials[0]);
  place(Vector3(3, 1.5f, 0), Vector3(0.1f, 3, 8), materials[0]);
  // The parts stand in 12 rows of 10. Part 37 is in column 7 of row 3, so x = -0.6 + 0.84 = 0.24,
  // y = 0.1 + 0.45 = 0.55, and its material is 37 % 3 = 1.
  for (int i = 0; i < 120; ++i) {
    const float x = -0.6f + 0.12f * static_cast<float>(i % 10);
    const float y = 0.1f + 0.15f * static_cast<float>(i / 10);
    place(Vector3(x, y, 0.4f), Vector3(0.1f, 0.12f, 0.5f), materials[i % 3]);
  }
  Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->transform()->rotation(Quaternion::Euler(40, 20, 0));
  // The lamps hang at x = -1.5, 0 and 1.5, the positions and range of the first three lights in
  // MinimalGl::Init; move them together to keep the two pictures comparable. The last lamp is a
  // spot, the others are points.
  for (int i = 0; i < 3; ++i) {
    Light* lamp = SceneObject::Create("Lamp")->AddComponent<Light>();
    lamp->type = i == 2 ? LightType::Spot : LightType::Point;
    lamp->range = 5;
    lamp->transform()->position(Vector3(-1.5f + 1.5f * static_cast<float>(i), 2.5f, -0.5f));
    lamp->transform()->rotation(Quaternion::Euler(90, 0, 0));
  }
  SceneObject* eye = SceneObject::Create("Main Camera");
  eye->transform()->position(Vector3(0, 1.4f, -2.5f));
  Camera* camera = eye->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
}

// Renders the scene that `build` makes in a fresh world at 1920 x 1080, once per iteration,
// and reports the last frame's draw calls when `countDrawCalls`.
template <typename Build>
void RenderFrames(benchmark::State& state, Build build, bool countDrawCalls = true) {
  Engine::Reset();
  Screen::Reset();
  gl::GlRenderer* renderer = gl::GlRenderer::Instance();
  if (renderer == nullptr) {
    state.SkipWithError("no OpenGL");
    return;
  }
  build();
  // Read after `build`, so that making the scene does not count as drawing it.
  const double cpu = ProcessCpuMs();
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer->RenderScreen(1920, 1080));
  }
  CountProcessCpu(state, cpu);
  // This comes from the last frame alone and is read before the reset below clears the world.
  if (countDrawCalls) state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
  Engine::Reset();
}

void BM_FurnaceRoomFrameAt1080p(benchmark::State& state) {
  RenderFrames(state, BuildRoom);
}
BENCHMARK(BM_FurnaceRoomFrameAt1080p)->Unit(benchmark::kMillisecond);

// The same room drawn by a minimal OpenGL program: the boxes the camera sees (culled once,
// outside the timing), one draw each, the same shading cost per pixel and the read-back.
void BM_FurnaceRoomMinimalProgramAt1080p(benchmark::State& state) {
  Engine::Reset();
  Screen::Reset();
  // MinimalGl makes raw OpenGL calls, so a context must be current before Init.
  if (!gl::GlContext::MakeCurrent()) {
    state.SkipWithError("no OpenGL");
    return;
  }
  BuildRoom();
  Camera* camera = Camera::allCameras().front();
  // The aspect is fixed to that of the 1920 x 1080 target, about 1.78, so the projection does not
  // depend on the screen's current size.
  camera->aspect(1920.0f / 1080.0f);
  const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  bench::MinimalGl minimal;
  if (!minimal.Init(1920, 1080)) {
    state.SkipWithError("the minimal program does not build");
    return;
  }
  // BuildRoom keeps its mesh to itself, so the same box is made again here to read its arrays.
  // Position, normal and uv are taken at the same index, which needs the three arrays to be
  // equally long.
  Mesh* box = qv::test::CubeMesh("Box");
  std::vector<bench::MinimalGl::Vertex> vertices;
  for (size_t i = 0; i < box->vertices().size(); ++i) {
    const Vector3 p = box->vertices()[i], n = box->normals()[i];
    const Vector2 uv = box->uv()[i];
    vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  }
  std::vector<uint32_t> indices;
  for (int32_t t : box->triangles())
    indices.push_back(static_cast<uint32_t>(t));
  const size_t mesh = minimal.AddMesh(vertices, indices);
  std::vector<bench::MinimalGl::Draw> draws;
  for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
    // With this variable set, even to an empty value, no box is collected, and the loop times just
    // the clear and the read-back.
    if (getenv("QV_EXP_EMPTY")) break;
    if (renderer->isVisibleToAnyCamera())
      draws.push_back({mesh, renderer->transform()->localToWorldMatrix()});
  }
  const double cpu = ProcessCpuMs();
  for (auto _ : state) {
    minimal.Frame(viewProjection, draws);
    benchmark::DoNotOptimize(minimal.picture().data());
  }
  CountProcessCpu(state, cpu);
  // Frame issues one draw call for each entry, so the list's size is the count.
  state.counters["draw_calls"] = static_cast<double>(draws.size());
  Engine::Reset();
}
BENCHMARK(BM_FurnaceRoomMinimalProgramAt1080p)->Unit(benchmark::kMillisecond);

// The fixed cost of a frame: one camera clearing the screen and the read-back.
void BM_EmptyFrameAt1080p(benchmark::State& state) {
  // The camera is the only object made, so there is nothing to count and the draw call counter is
  // left out.
  RenderFrames(
      state, [] { SceneObject::Create("Main Camera")->AddComponent<Camera>(); }, false);
}
BENCHMARK(BM_EmptyFrameAt1080p)->Unit(benchmark::kMillisecond);

// The cast is unchecked: `o` must be an object whose transform is a RectTransform, as this file
// expects of those UIFactory makes.
RectTransform* RectOf(SceneObject* o) {
  return static_cast<RectTransform*>(o->transform());
}

// The UI benchmark's window: 100 rows of a label, an icon and a nested second label.
void BuildWindow(Transform* parent) {
  SceneObject* window = UIFactory::CreateUIObject("Window", parent);
  auto* column = window->AddComponent<VerticalLayoutGroup>();
  column->spacing = 2;
  column->childForceExpandHeight = false;
  window->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  // Only the width is given; the height is left to the fitter, which is set to the preferred size.
  RectOf(window)->sizeDelta({400, 0});
  // Each pass makes a row, a label, an icon, a detail group and its value: five objects, so 500
  // for the 100 rows, besides the window.
  for (int i = 0; i < 100; ++i) {
    SceneObject* row = UIFactory::CreateUIObject("Row", window->transform());
    row->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    Text* label =
        UIFactory::CreateText(row->transform(), "Label", "Row label " + std::to_string(i));
    label->fontSize(9);
    label->sceneObject()->AddComponent<LayoutElement>()->flexibleWidth(1);
    Image* icon = UIFactory::CreateImage(row->transform(), "Icon");
    auto* iconSize = icon->sceneObject()->AddComponent<LayoutElement>();
    iconSize->preferredWidth(8);
    iconSize->preferredHeight(8);
    SceneObject* detail = UIFactory::CreateUIObject("Detail", row->transform());
    detail->AddComponent<HorizontalLayoutGroup>();
    UIFactory::CreateText(detail->transform(), "Value", "<b>42</b> units")->fontSize(8);
  }
  // Laying out here, while the scene is still being built, keeps this first full layout out of the
  // timed frames.
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(window));
}

void BM_UiWindowOf500ElementsDrawn(benchmark::State& state) {
  RenderFrames(state, [] { BuildWindow(UIFactory::CreateCanvas()->transform()); });
}
BENCHMARK(BM_UiWindowOf500ElementsDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
