#pragma once

namespace engine {
class Transform;
}

namespace Quorvanta::InteractionSystem {

class InteractionConfiguration;

// One tracked hand as the hand-controller device drives it: the glove's pivot that the
// device moves, the glove under it, the controller's tracked pivot (the rest pose), the
// point that senses and grabs, and the glove's animation. The VR rig's hands implement it;
// the interaction manager finds them among the scene's components.
class VrHand {
 public:
  virtual ~VrHand() = default;

  virtual engine::Transform* HandPivot() const = 0;
  virtual engine::Transform* Gloves() const = 0;
  virtual engine::Transform* MyPivot() const = 0;
  virtual engine::Transform* InteractionPoint() const = 0;
  // The right-hand controller (the tool hand).
  virtual bool RightHand() const = 0;

  virtual void ShowHands(bool show) = 0;
  virtual void HideOverlayHand() = 0;
  // Blends the glove to the configuration's pose over `time` seconds; nothing without a
  // configuration.
  virtual void PlayAnimation(const InteractionConfiguration* configuration, bool isStatic,
                             float time) = 0;
  // Blends back to the rest pose over `time` seconds.
  virtual void ClearAnimation(float time) = 0;
  // The trigger pressed or released on the UI the hand's laser points at: true when the UI
  // took it, so the hand does not also grab with that press. A hand without a laser takes
  // none.
  virtual bool PressPointedUi(bool /*pressed*/) { return false; }
};

}  // namespace Quorvanta::InteractionSystem
