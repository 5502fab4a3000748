#include "engine/runtime/Engine.h"

#include <atomic>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/PlayerState.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace {
std::atomic<uint64_t>& Generation() {
  static std::atomic<uint64_t> generation{1};
  return generation;
}
}  // namespace

Engine::Engine() {
  CreateState();
}

Engine::~Engine() = default;

Engine& Engine::Get() {
  // Never destroyed: objects may still be reached from other statics at exit.
  static Engine* engine = new Engine();
  return *engine;
}

uint64_t Engine::generation() {
  return Generation().load(std::memory_order_acquire);
}

void Engine::CreateState() {
  // The object table first: the first scene of the scene state needs nothing from it,
  // but objects made from here on do.
  objects_ = std::make_unique<ObjectTable>();
  time_ = std::make_unique<detail::TimeState>();
  player_ = std::make_unique<PlayerState>();
  routines_ = std::make_unique<RoutineScheduler>();
  application_ = std::make_unique<detail::ApplicationState>();
  layers_ = std::make_unique<detail::LayerNames>();
  scenes_ = std::make_unique<SceneState>();
}

void Engine::DestroyWorld() {
  // Scene by scene and root by root, so that callbacks run in hierarchy order; then
  // whatever is left (objects outside scenes, objects made by those callbacks).
  for (int pass = 0; pass < 16; ++pass) {
    std::vector<SceneObject*> roots;
    for (SceneState::Record* scene : scenes_->searchOrder()) {
      roots.insert(roots.end(), scene->roots.begin(), scene->roots.end());
    }
    roots.insert(roots.end(), scenes_->templates.roots.begin(), scenes_->templates.roots.end());
    if (roots.empty()) break;
    for (SceneObject* root : roots)
      Object::DestroyImmediate(root);
  }
  objects_->DestroyAll();
  objects_->FreeGraveyard();
}

void Engine::Reset() {
  if (Player::inFrame()) {
    // Callbacks up the stack still hold objects of this world.
    Log::Error("Engine::Reset was called from inside a frame; refused");
    return;
  }
  Engine& e = Get();
  e.DestroyWorld();
  Generation().fetch_add(1, std::memory_order_acq_rel);
  MainThreadQueue::Clear();
  // Old state goes only after the new one is in place: destructors may look it up.
  auto objects = std::move(e.objects_);
  auto time = std::move(e.time_);
  auto player = std::move(e.player_);
  auto routines = std::move(e.routines_);
  auto application = std::move(e.application_);
  auto layers = std::move(e.layers_);
  auto scenes = std::move(e.scenes_);
  e.CreateState();
}

}  // namespace engine
