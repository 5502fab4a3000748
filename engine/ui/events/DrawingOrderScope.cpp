/*
 * Keeps a shared count of living scopes and one cached list of drawing roots. The first query
 * inside a scope fills the list, later ones search it, and the end of the outermost scope drops
 * it.
 */
#include "engine/ui/events/DrawingOrderScope.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/ui/canvas/Canvas.h"

namespace engine::detail {

namespace {

struct Order {
  int32_t depth = 0;
  std::optional<std::vector<Canvas*>> roots;  // sorted at the first question
};

Order& Current() {
  static Order order;
  return order;
}

}  // namespace

DrawingOrderScope::DrawingOrderScope() {
  ++Current().depth;
}

DrawingOrderScope::~DrawingOrderScope() {
  Order& order = Current();
  if (--order.depth == 0) order.roots.reset();
}

int32_t DrawingOrderScope::RenderOrder(const Canvas& canvas) {
  Order& order = Current();
  if (order.depth == 0) return canvas.renderOrder();
  if (!order.roots) order.roots = Canvas::DrawingRoots();
  const std::vector<Canvas*>& roots = *order.roots;
  const auto it = std::find(roots.begin(), roots.end(), canvas.drawingRoot());
  // With roots {A, B, C}, a canvas whose root is B gets 1; a root not in the list gives -1.
  return it == roots.end() ? -1 : static_cast<int32_t>(it - roots.begin());
}

}  // namespace engine::detail
