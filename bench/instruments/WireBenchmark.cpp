/*
 * Times curved wires in three situations: their first build, a frame in which one end of each is
 * being moved, and a frame in which they rest. The wires come from one helper that places four
 * control points, and OnJsonLoad then builds them. WireMesh keeps vertexColorMats as static state,
 * so each benchmark clears it along with the engine to leave nothing for the next.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "instruments/WireMesh.h"
#include "instruments/WireReference.h"

namespace Quorvanta::Instruments {
namespace {

// A default wire of three curves (four control points) hanging under `parent`.
WireMesh* ThreeCurveWire(int index, engine::Transform* parent) {
  WireMesh* wire = WireMesh::CreateNewWireMesh();
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* point = engine::SceneObject::Create("P" + std::to_string(i));
    if (parent != nullptr) point->transform()->SetParent(parent, false);
    // Neighbouring wires differ in height and each zigzags in z. Wire 9, for example, has its
    // point 3 at (3, 0.2, 1).
    point->transform()->position(
        {static_cast<float>(i), static_cast<float>(index % 7) * 0.1f, static_cast<float>(i % 2)});
    point->transform()->localScale({0.3f, 1.0f, 1.0f});
    wire->controlPoints.emplace_back(point->transform());
  }
  return wire;
}

// The first build of 500 three-curve wires with default settings.
void BM_Build500ThreeCurveWires(benchmark::State& state) {
  for (auto _ : state) {
    // Creating the wires and tearing them down stay off the clock; only the 500 OnJsonLoad calls
    // are timed.
    state.PauseTiming();
    engine::Engine::Reset();
    std::vector<WireMesh*> wires;
    for (int i = 0; i < 500; ++i)
      wires.push_back(ThreeCurveWire(i, nullptr));
    state.ResumeTiming();
    for (WireMesh* wire : wires)
      wire->OnJsonLoad();
    benchmark::DoNotOptimize(wires.back()->wireMesh.get());
    state.PauseTiming();
    // The static container would otherwise carry entries into the next iteration, which would then
    // no longer be a first build.
    WireMesh::vertexColorMats.clear();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build500ThreeCurveWires)->Unit(benchmark::kMillisecond);

// A frame in which a carried plug moves the 20 wires hanging from it.
void BM_FrameMovingTwentyWires(benchmark::State& state) {
  engine::Engine::Reset();
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  auto* reference = plug->AddComponent<WireReference>();
  for (int i = 0; i < 20; ++i) {
    WireMesh* wire = ThreeCurveWire(i, nullptr);
    // Only the last point hangs on the plug while the other three stay put, so moving the plug
    // changes the wire's shape and does not merely shift it.
    wire->controlPoints.back()->SetParent(plug->transform(), true);
    wire->OnJsonLoad();
    reference->AddWireMesh(wire);
  }
  reference->SetWiresMoving(true, -1.0f);
  float y = 0.0f;
  for (auto _ : state) {
    // The plug moves a little further each time, so the frame does not find it at rest.
    y += 0.01f;
    plug->transform()->position({0, y, 0});
    engine::Player::Frame();
  }
  WireMesh::vertexColorMats.clear();
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameMovingTwentyWires)->Unit(benchmark::kMicrosecond);

// A frame with 20 idle wires (not animating).
void BM_FrameWithIdleWires(benchmark::State& state) {
  engine::Engine::Reset();
  // These wires get no WireReference and nothing moves them, which gives a baseline for the moving
  // case with the same number of wires.
  for (int i = 0; i < 20; ++i)
    ThreeCurveWire(i, nullptr)->OnJsonLoad();
  for (auto _ : state)
    engine::Player::Frame();
  WireMesh::vertexColorMats.clear();
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithIdleWires)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::Instruments
