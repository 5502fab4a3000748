#pragma once

#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class LineRenderer;
}

namespace Quorvanta::VR {

// The teleport arc of one controller: a ballistic arc that shows where the learner would
// land, and a click that moves the rig there behind a headset fade. The scenario parameter
// "Vr_AllowTeleport" allows it.
class VrTeleportPointer : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrTeleportPointer)

  static constexpr const char* kAllowParameter = "Vr_AllowTeleport";
  // The arc the controller's pad lays out: thrown along the controller's forward axis at
  // this speed (metres per second), a point every kArcTimeStep seconds up to kArcMaxTime.
  static constexpr float kThrowSpeed = 7.0f;
  static constexpr float kArcTimeStep = 0.05f;
  static constexpr float kArcMaxTime = 2.0f;

  bool right = false;
  bool AllowTeleport = false;
  // Run after every arc teleport, in order; shared by every pointer.
  static std::deque<engine::Delegate<>>& OnTeleportCallbacks();
  engine::Ref<engine::SceneObject> endPointTemplate;
  int32_t LayerFilter = -1;
  engine::Color BeamColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Color DeniedColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  engine::Ref<engine::SceneObject> spawnedEndPoint;
  engine::Ref<engine::Transform> endPointArrow;
  engine::Ref<engine::LineRenderer> line;
  engine::RaycastHit hit;

  void OnTrackpadTouch();
  void OnTrackpadUnTouch();
  void OnTrackpadClick();
  // Lays the arc out from `start` with `velocity`, a point every `timeStep` seconds up to
  // `maxTime`, cut at the first hit; no points for a time step that is not positive.
  void PlotTrajectory(const engine::Vector3& start, const engine::Vector3& velocity, float timeStep,
                      float maxTime);
  static engine::Vector3 PlotTrajectoryAtTime(const engine::Vector3& start,
                                              const engine::Vector3& velocity, float t);
  void DrawEndPoint(const engine::Vector3& position);
  // Moves the rig so that the head lands on the kept hit, when the hit is on a floor one
  // may land on ("VrTeleportAllow").
  void TryTeleport();
  // Reads the scenario's permission.
  void CheckTeleportSP();
  // Applies a permission value: "true" in any letter case allows.
  void ApplyPermission(const std::string& value);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  // The controller's pad: a touch shows the arc, the arc follows the controller while the
  // thumb rests there, a click teleports, lifting the thumb hides it.
  void Update() override;

 private:
  void ReadPad();
  // The tracked controller the arc leaves from: the controller's pivot, else the pointer.
  const engine::Transform* Aim() const;
  void HideArc();
  void HideEndPoint();
  void QueuePermissionCheck();

  // A copy of the pointer makes its own connection at its start.
  struct SceneLoadedConnection {
    engine::Connection connection;
    SceneLoadedConnection() = default;
    SceneLoadedConnection(const SceneLoadedConnection&) {}
    SceneLoadedConnection& operator=(const SceneLoadedConnection&) { return *this; }
  };
  SceneLoadedConnection sceneLoaded_;
};

}  // namespace Quorvanta::VR
