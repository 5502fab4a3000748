#pragma once

#include "engine/math/Vector2.h"

namespace Quorvanta::UI::ResourceUI {

class OverlayContainer;

// An overlay as its container and the diagrams see it: geometry in grid squares, the
// editing state and the snap of a dragged overlay to a point.
class IOverlayElement {
 public:
  virtual ~IOverlayElement() = default;

  virtual bool interactable() const = 0;
  virtual void interactable(bool value) = 0;
  virtual engine::Vector2 overlayPosition() const = 0;
  virtual engine::Vector2 overlaySize() const = 0;
  virtual float overlayRotation() const = 0;
  // Places the overlay over its squares of the picture.
  virtual void SetOverlayPosition() = 0;
  virtual void Edit(bool editing) = 0;
  virtual void SnapTo(engine::Vector2 position) = 0;
};

// A view that owns an overlay container; overlays find it as the nearest such view above
// them.
class IOverlayContainer {
 public:
  virtual ~IOverlayContainer() = default;
  virtual OverlayContainer* overlayContainer() = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
