/*
 * Keeps an inspection target on a moving object and turns it as the object travels between two
 * path points. Each Update copies the followed position and blends the facing of the two points by
 * relative distance. Setting move to true selects the target through the inherited click handler;
 * the following itself does not depend on that flag.
 */
#include "navigation/inspection/InspectorFollowObject.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/events/EventData.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectorFollowObject) {
  engine::RegisterClass<InspectorFollowObject>("Quorvanta.ViewHandling.InspectorFollowObject",
                                               kSystemModule, registry)
      .Base<InspectionTarget>()
      .Field("path", &InspectorFollowObject::path)
      .SerializeField()
      .Field("follow", &InspectorFollowObject::follow)
      .SerializeField()
      // A scene's call to the property's setter (a button that starts the ride).
      .Method("set_move",
              static_cast<void (InspectorFollowObject::*)(bool)>(&InspectorFollowObject::move));
}

// Acts on the change from false to true alone, so setting true again while it is on does not click
// a second time.
void InspectorFollowObject::move(bool value) {
  const bool starts = value && !move_;
  move_ = value;
  if (starts) {
    engine::PointerEventData click;
    OnPointerClick(click);
  }
}

void InspectorFollowObject::Update() {
  engine::Transform* followed = follow.get();
  if (followed == nullptr || path.empty()) return;
  if (path.size() < 2 || path[0].get() == nullptr || path[1].get() == nullptr) {
    if (!warnedPath_) {
      warnedPath_ = true;
      engine::Log::Warning("Inspector follow object \"" + LocationName +
                               "\" needs two path points; it follows without turning",
                           this);
    }
    transform()->position(followed->position());
    return;
  }
  transform()->position(followed->position());
  const engine::Vector3 here = transform()->position();
  const float d0 = engine::Vector3::Distance(here, path[0]->position());
  const float d1 = engine::Vector3::Distance(here, path[1]->position());
  // Share of the way from the first point: distances 1 and 3 give 1 / 4 = 0.25. When both are zero
  // the points coincide with the target, and 0 avoids a division by zero.
  const float t = d0 + d1 > 0.0f ? d0 / (d0 + d1) : 0.0f;
  const engine::Quaternion turn =
      engine::Quaternion::Slerp(engine::Quaternion::LookRotation(path[0]->forward()),
                                engine::Quaternion::LookRotation(path[1]->forward()), t);
  // Turns the target so that its local x axis, not its z axis, lies along the blended direction.
  transform()->rotation(
      engine::Quaternion::FromToRotation(engine::Vector3::right, turn * engine::Vector3::forward));
}

void InspectorFollowObject::RemapRefs(const engine::RefRemap& remap) {
  InspectionTarget::RemapRefs(remap);
  for (auto& point : path)
    remap(point);
  remap(follow);
}

}  // namespace Quorvanta::ViewHandling
