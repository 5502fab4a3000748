#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class ObjectTable;
class PlayerState;
class RoutineScheduler;
class SceneState;
namespace detail {
struct TimeState;
struct ApplicationState;
struct LayerNames;
}  // namespace detail

// The world: every object, the clock, the frame loop's lists, the scenes, the
// application flags. Subsystems reach it through the static accessors of each module
// (Time, Player, SceneManager, ...). Tests start each case with a fresh world (Reset).
// Registrations that are code rather than state survive a reset: scene builders,
// template builders and frame services.
class Engine {
 public:
  static Engine& Get();
  // Destroys every object (running their callbacks), then starts a fresh world: new
  // object table, virtual clock at zero, one empty scene, no pending calls or routines,
  // default application flags and layer names. Refused (logged) inside a frame.
  static void Reset();
  // Counts resets; work handed back from an earlier world is dropped.
  static uint64_t generation();

  ObjectTable& objects() { return *objects_; }
  detail::TimeState& time() { return *time_; }
  PlayerState& player() { return *player_; }
  RoutineScheduler& routines() { return *routines_; }
  SceneState& scenes() { return *scenes_; }
  detail::ApplicationState& application() { return *application_; }
  detail::LayerNames& layers() { return *layers_; }

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  Engine();
  ~Engine();
  void CreateState();
  void DestroyWorld();

  std::unique_ptr<ObjectTable> objects_;
  std::unique_ptr<detail::TimeState> time_;
  std::unique_ptr<PlayerState> player_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneState> scenes_;
  std::unique_ptr<detail::ApplicationState> application_;
  std::unique_ptr<detail::LayerNames> layers_;
};

}  // namespace engine
