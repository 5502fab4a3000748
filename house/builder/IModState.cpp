/*
 * Passes the editing states' pointer helpers on to the host's BuilderHandles, reached through the
 * proxy. Host returns null for a missing proxy as well as a missing host, so one test in each
 * helper covers both.
 */
#include "house/builder/IModState.h"

#include <algorithm>

#include "house/builder/BuilderHandles.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

namespace {

BuilderHandles* Host(ModHsEditProxy* proxy) {
  return proxy != nullptr ? proxy->handles : nullptr;
}

}  // namespace

bool IModState::HighLightPoint(const engine::Vector3& target, const engine::Ray& ray) const {
  BuilderHandles* host = Host(myProxy);
  return host != nullptr && host->HighLightPoint(target, ray);
}

void IModState::DragPointCallback(const std::function<void(const engine::Vector3&)>& onDrag,
                                  const engine::Vector3& at) {
  DragPointCallback(onDrag, at, engine::Quaternion::identity);
}

void IModState::DragPointCallback(const std::function<void(const engine::Vector3&)>& onDrag,
                                  const engine::Vector3& at, const engine::Quaternion& rotation) {
  if (BuilderHandles* host = Host(myProxy)) host->DragPointCallback(onDrag, at, rotation);
}

void IModState::FloatDragger(float& value, const engine::Vector3& position,
                             const engine::Vector3& direction, float minimum) {
  // With position at the origin, direction (0,2,0), minimum 0.5 and value 1, the handle sits at
  // (0,1,0). A drag to (3,2.5,0) gives 2.5, as sideways movement drops out of the dot product, and
  // one to (0,-1,0) gives 0.5.
  const engine::Vector3 along = direction.normalized();
  // The callback writes through this pointer, so the float must stay alive and in place while the
  // host can still call it.
  float* target = &value;
  DragPointCallback(
      [target, position, along, minimum](const engine::Vector3& p) {
        *target = std::max(minimum, engine::Vector3::Dot(p - position, along));
      },
      position + along * value);
}

void IModState::changeValue(float& value, const std::string& label, float minimum, float maximum) {
  if (BuilderHandles* host = Host(myProxy)) host->changeValue(value, label, minimum, maximum);
}

}  // namespace Quorvanta::House
