/*
 * Carries an object along a polyline of waypoints, using a time from 0 to 1 that stands for the
 * share of the path's length covered. Start finds the time nearest to the object's present
 * position and snaps the object onto the path; Update advances the time, places the object and
 * turns it towards a point a little further on. Both rely on GetPointOnPath, which reads the
 * waypoints afresh at each call, so moved waypoints take effect at once.
 */
#include "navigation/inspection/FollowPath.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(FollowPath) {
  engine::RegisterClass<FollowPath>("Quorvanta.ViewHandling.FollowPath", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("target", &FollowPath::target)
      .Field("speed", &FollowPath::speed)
      .Field("rotSpeed", &FollowPath::rotSpeed)
      .Field("FirstStop", &FollowPath::FirstStop)
      .Field("current", &FollowPath::current);
}

namespace {

using engine::Vector3;

// Empty references are skipped, so the path joins their neighbours directly and indices here need
// not match those of `path`.
std::vector<Vector3> Points(const std::vector<engine::Ref<engine::Transform>>& path) {
  std::vector<Vector3> points;
  for (const auto& waypoint : path) {
    if (waypoint.get() != nullptr) points.push_back(waypoint->position());
  }
  return points;
}

// A finite time in [0, 1]: t above 1 loses 1, then the result is clamped.
float Wrap(float t) {
  // One turn at most is taken off: 1.05 becomes 0.05, but 2.5 becomes 1.5 and is clamped to 1.
  // Exactly 1 stays 1, which keeps the last waypoint reachable.
  if (!std::isfinite(t)) return 0.0f;
  if (t > 1.0f) t -= 1.0f;
  return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

Vector3 FollowPath::GetPointOnPath(const std::vector<engine::Ref<engine::Transform>>& path,
                                   float t) {
  const std::vector<Vector3> points = Points(path);
  if (points.empty()) return Vector3::zero;
  if (points.size() == 1) return points.front();
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i)
    length += Vector3::Distance(points[i - 1], points[i]);
  // d is the length still to cover. For segments of 3 and 1 and t = 0.875 it starts at 3.5; the
  // first segment leaves 0.5, halfway along the second.
  float d = Wrap(t) * length;
  for (size_t i = 1; i < points.size(); ++i) {
    const float segment = Vector3::Distance(points[i - 1], points[i]);
    if (d > segment) {
      d -= segment;
      continue;
    }
    // Two waypoints in the same place give a segment of length 0, which must not be divided by.
    const float fraction = segment > 0.0f ? std::clamp(d / segment, 0.0f, 1.0f) : 0.0f;
    return Vector3::Lerp(points[i - 1], points[i], fraction);
  }
  // Reached when rounding leaves d slightly larger than the last segment.
  return points.back();
}

float FollowPath::GetTimeOnPath(const std::vector<engine::Ref<engine::Transform>>& path,
                                float accuracy) const {
  // Written as a negated test so that NaN is replaced too, along with 0 and negative values.
  if (!(accuracy > 0.0f)) accuracy = 0.005f;
  const Vector3 here = transform()->position();
  float best = 0.0f;
  float bestDistance = (GetPointOnPath(path, 0.0f) - here).sqrMagnitude();
  const int steps = static_cast<int>(std::floor(1.0f / accuracy));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) * accuracy;
    const float distance = (GetPointOnPath(path, t) - here).sqrMagnitude();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = t;
    }
  }
  return best;
}

void FollowPath::Start() {
  isReady = true;
  // -1 leaves `current` as it was set.
  if (FirstStop != -1) current = FirstStop;
  if (Points(target).empty() && !warned_) {
    warned_ = true;
    engine::Log::Warning("FollowPath on \"" + sceneObject()->name() + "\" has no waypoints", this);
  }
  time_ = GetTimeOnPath(target, 0.005f);
  if (!Points(target).empty()) transform()->position(GetPointOnPath(target, time_));
}

void FollowPath::Update() {
  if (!isReady || isPaused || Points(target).empty()) return;
  // Speed 1 covers the whole path in 20 seconds whatever its length, so a longer path is travelled
  // faster.
  const float step = engine::Time::deltaTime() * speed * 0.05f;
  time_ += std::isfinite(step) ? step : 0.0f;
  if (time_ > 1.0f) time_ -= 1.0f;
  // Catches what one subtraction cannot: a step of more than a whole path, or a negative speed,
  // which holds the object at the start.
  if (!std::isfinite(time_) || time_ < 0.0f || time_ > 1.0f) time_ = Wrap(time_);
  transform()->position(GetPointOnPath(target, time_));
  // Near the end the look-ahead wraps: at 0.98 it aims at the point for 0.03, so the object starts
  // to turn towards the beginning before it jumps there.
  const Vector3 ahead = GetPointOnPath(target, time_ + 0.05f) - transform()->position();
  if (ahead.sqrMagnitude() > 0.0f) {
    const engine::Quaternion facing = engine::Quaternion::LookRotation(ahead, transform()->up());
    const float turn = rotSpeed * engine::Time::deltaTime();
    if (std::isfinite(turn))
      transform()->rotation(engine::Quaternion::Slerp(transform()->rotation(), facing, turn));
  }
}

void FollowPath::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& waypoint : target)
    remap(waypoint);
}

}  // namespace Quorvanta::ViewHandling
