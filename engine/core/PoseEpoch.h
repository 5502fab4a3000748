#pragma once

#include <cstdint>

namespace engine {
class Transform;
}

namespace engine::detail {

// The count of pose and hierarchy changes of every transform (Transform moves it): while
// it reads the same, no world pose has changed, so values derived from poses stay valid.
uint64_t& PoseEpochCounter();

// Called with each transform whose world pose changed, which moves its whole subtree
// with it; null when nothing listens. A floor above sets it to keep data derived from
// the poses of individual objects (the physics index).
using PoseListener = void (*)(Transform& moved);
PoseListener& PoseChangeListener();
// Tells the listener, when there is one, that `moved` changed its world pose.
void NotifyPoseChanged(Transform& moved);

}  // namespace engine::detail
