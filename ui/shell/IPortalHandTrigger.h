#pragma once

namespace Quorvanta::UI {

// The portal trigger on a VR controller: whether the hand is inside a portal. The main
// canvas finds the first one among the non-dominant controller's descendants.
class IPortalHandTrigger {
 public:
  virtual ~IPortalHandTrigger() = default;
  virtual bool isInPortal() const = 0;
};

}  // namespace Quorvanta::UI
