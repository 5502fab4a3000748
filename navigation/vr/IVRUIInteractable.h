#pragma once

#include <cstdint>

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace Quorvanta::VR {

// What a controller's UI pointer can point at.
class IVRUIInteractable {
 public:
  virtual ~IVRUIInteractable() = default;
  virtual engine::SceneObject* interactableObject() const = 0;
  virtual bool IsInteractable() const = 0;
  virtual void OnInteractableDestroy() = 0;
  // The canvas's sorting order: the higher wins among elements under the beam.
  virtual int32_t layer() const = 0;
  // Never chosen, never blocking what lies behind.
  virtual bool allowPassthrough() const = 0;
  virtual engine::Canvas* canvas() const = 0;
};

}  // namespace Quorvanta::VR
