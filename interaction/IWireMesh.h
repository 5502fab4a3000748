#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

// A wire tube as the interaction floor sees it; the instruments' wire mesh implements it.
// The glow builds a thicker, inside-out copy of a wire through it.
class IWireMesh {
 public:
  virtual ~IWireMesh() = default;

  // The transforms the tube runs through, in order.
  virtual const std::vector<engine::Ref<engine::Transform>>& ControlPoints() const = 0;
  virtual float Radius() const = 0;
  // Makes this copy of a wire draw into a mesh of its own, without colliders, leaving the
  // wire it was copied from untouched.
  virtual void DetachCopy() = 0;
  // Dresses the copy as a hull: colour, solid material and radius, drawn inside out.
  virtual void DressHull(const engine::Color& color, engine::Material* material, float radius) = 0;
  // Rebuilds the tube along the control points.
  virtual void RunUpdate() = 0;
};

// The wires hung under an object, which whatever moves the object animates while the
// movement lasts; the instruments' wire reference implements it.
class IWireReference {
 public:
  virtual ~IWireReference() = default;

  // Moving: every listed wire active in the hierarchy animates for `seconds` (-1: until
  // stopped); otherwise their animations stop.
  virtual void SetWiresMoving(bool moving, float seconds) = 0;
  // SetWiresMoving on the object's reference, when it has one.
  static void SetWiresMoving(const engine::Behaviour* on, bool moving, float seconds) {
    if (on == nullptr) return;
    if (auto* reference = on->sceneObject()->GetComponent<IWireReference>())
      reference->SetWiresMoving(moving, seconds);
  }
};

}  // namespace Quorvanta::InteractionSystem
