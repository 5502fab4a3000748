#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

// Receives the dimensions-changed callback of a rectangle: raised on the components of a
// rectangle whose size changed, and on those of its children.
class IRectTransformDimensionsHandler {
 public:
  virtual ~IRectTransformDimensionsHandler() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

// Base of the canvas components: the rectangle callbacks, and the canvas-group change
// callback raised when a group above (or on) the object changes.
class UIBehaviour : public Behaviour, public IRectTransformDimensionsHandler {
 public:
  void OnRectTransformDimensionsChange() override {}
  virtual void OnCanvasGroupChanged() {}
  // Running: enabled on an object active in the hierarchy.
  bool IsActive() const { return isActiveAndEnabled(); }
  // The object's transform as a rectangle; null when it has a plain transform.
  RectTransform* rectTransform() const;

 protected:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour& other) = default;
};

}  // namespace engine
