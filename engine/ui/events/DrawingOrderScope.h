#pragma once

#include <cstdint>

namespace engine {
class Canvas;
}

namespace engine::detail {

// The canvases' drawing order, sorted once while a scope lives. A cast of the event
// system asks each ray caster for its canvas's place in that order, and sorting every
// canvas for each of them cost more than the casts themselves; nothing a cast does
// changes the order. Scopes nest; main thread only.
class DrawingOrderScope {
 public:
  DrawingOrderScope();
  ~DrawingOrderScope();
  DrawingOrderScope(const DrawingOrderScope&) = delete;
  DrawingOrderScope& operator=(const DrawingOrderScope&) = delete;

  // The canvas's place in the drawing order, as `Canvas::renderOrder` gives it; outside
  // any scope it is that call.
  static int32_t RenderOrder(const Canvas& canvas);
};

}  // namespace engine::detail
