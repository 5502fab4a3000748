/*
 * Builds grab settings and finds the VR and pointer attach points by path below the handle parent.
 * The getters search when a handle is missing and store what they find, so reading a handle can
 * change the object.
 */
#include "interaction/GrabbableConfiguration.h"

#include "interaction/ActionBounds.h"
#include "interaction/LineGuide.h"

namespace Quorvanta::InteractionSystem {

GrabbableConfiguration::GrabbableConfiguration(engine::SceneObject* trackedObject)
    : trackedObject(trackedObject) {}

GrabbableConfiguration::GrabbableConfiguration(engine::SceneObject* grabObject,
                                               engine::Transform* grabHandle,
                                               engine::Collider* collidingPlane,
                                               engine::Vector3 grabOffset, ActionBounds* bounds,
                                               LineGuide* placementGuide, bool releaseOnUnuse,
                                               UnifiedConstraintType constraints,
                                               UnifiedTrackType trackingType)
    : vrTrackingType(trackingType),
      vrConstraints(constraints),
      trackedObject(grabObject),
      grabHandleParent(grabHandle),
      collidingPlane(collidingPlane),
      grabOffset(grabOffset),
      externalBounds(bounds),
      constraintLine(placementGuide),
      releaseOnUnuse(releaseOnUnuse) {
  // Getter and setter share a name: the inner call searches, the outer one stores. Without a grab
  // handle both leave the handles empty.
  VrHandles(VrHandles());
  SsHandles(SsHandles());
}

std::array<engine::Ref<engine::Transform>, 2> GrabbableConfiguration::VrHandles() {
  // A half-filled pair counts as missing: if just the left handle is set, both are searched and
  // the left one is replaced.
  if (!grabHandleParent || (vrHandles[0] && vrHandles[1])) return vrHandles;
  vrHandles = {grabHandleParent->Find("VrControllerAttachPoint/Left"),
               grabHandleParent->Find("VrControllerAttachPoint/Right")};
  return vrHandles;
}

engine::Ref<engine::Transform> GrabbableConfiguration::SsHandles() {
  // A stored handle wins, so changing grabHandleParent later has no effect here until ssHandles is
  // cleared.
  if (grabHandleParent && !ssHandles) ssHandles = grabHandleParent->Find("MouseAttachPoint");
  return ssHandles;
}

}  // namespace Quorvanta::InteractionSystem
