#pragma once

namespace engine {
class Collider;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

// An interactable with parts that take a press of their own (a meter's dial). When the
// pointer presses on a collider below the snapped interactable's object, the device offers
// the press to the part first; a part that takes it ends the press there, and the
// interactable itself is neither picked up nor dragged.
class IPartPressHandler {
 public:
  virtual ~IPartPressHandler() = default;
  // True when `part` took the press.
  virtual bool OnPartPressed(engine::Collider& part) = 0;
};

}  // namespace Quorvanta::InteractionSystem
