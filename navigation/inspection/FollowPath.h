#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::ViewHandling {

// Moves its object along a polyline of waypoints at constant speed, starting again at
// the first waypoint after the last (the path is not closed by a segment back).
class FollowPath : public engine::Behaviour {
 public:
  QV_CLONEABLE(FollowPath)

  std::vector<engine::Ref<engine::Transform>> target;
  float speed = 0.0f;
  float rotSpeed = 0.0f;
  int FirstStop = -1;
  int current = 0;

  void PauseFollow(bool paused) { isPaused = paused; }
  // The point at t (0..1, a t above 1 reduced by 1) along the waypoints; the origin for
  // none, the waypoint for one.
  static engine::Vector3 GetPointOnPath(const std::vector<engine::Ref<engine::Transform>>& path,
                                        float t);
  // The first t, in steps of `accuracy` from 0 to 1, whose point is nearest to the
  // object's position.
  float GetTimeOnPath(const std::vector<engine::Ref<engine::Transform>>& path,
                      float accuracy) const;
  float time() const { return time_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool isPaused = false;
  bool isReady = false;
  float time_ = 0.0f;
  bool warned_ = false;
};

}  // namespace Quorvanta::ViewHandling
