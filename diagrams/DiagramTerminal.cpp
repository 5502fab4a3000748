/*
 * Ties a component's terminal to a marker on its icon and works out the grid square where wires
 * meet it. Initialize links marker, icon and diagram, and the destructor takes the marker off the
 * diagram's list so that no dead pointer stays there. The square is computed afresh on request
 * from the icon's current position, size and rotation, so it follows an icon that is moved or
 * turned.
 */
#include "diagrams/DiagramTerminal.h"

#include <algorithm>
#include <cmath>

#include "diagrams/WireDiagram.h"
#include "diagrams/WiringDiagramIconHelper.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::UI::ResourceUI {

DiagramTerminal::~DiagramTerminal() {
  if (overlay && overlay->diagramElement) std::erase(overlay->diagramElement->terminals, this);
}

void DiagramTerminal::Initialize(const std::shared_ptr<Electrical::Terminal>& terminal_,
                                 LocaleIconOverlayElementView* overlay_) {
  terminal = terminal_;
  overlay = overlay_;
  parent = overlay ? overlay->loc() : nullptr;
  if (terminal_) name = terminal_->name;
  LoadIcon();
  if (overlay && overlay->diagramElement) {
    auto& list = overlay->diagramElement->terminals;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
}

void DiagramTerminal::LoadIcon() {
  const auto image =
      WiringDiagramIconHelper::GetIcon(Quorvanta::WiringDiagramIconEnum::TERMINAL_NORMAL);
  glyphName = "terminal_normal";
  glyph = WiringDiagramIconHelper::GlyphText(image);
  fontSize = 50;
  iconSize = {15, 15};
  visible(overlay && overlay->diagramElement && overlay->diagramElement->editWires);
}

// Compares addresses; -1 means that there is no icon or that the icon's list does not hold this
// marker.
int32_t DiagramTerminal::index() const {
  if (!overlay) return -1;
  for (size_t i = 0; i < overlay->terminals.size(); ++i)
    if (overlay->terminals[i].get() == this) return static_cast<int32_t>(i);
  return -1;
}

engine::Vector2 DiagramTerminal::DiagramNormalizedPosition(engine::Vector2 p, engine::Vector2 s,
                                                           float r, engine::Vector2 a) {
  a.x = std::clamp(a.x, 0.0f, 1.0f);
  a.y = std::clamp(a.y, 0.0f, 1.0f);
  engine::Vector2 square;
  // Rotation counts in whole quarter turns, so 100 is handled as 90, and the size is that of the
  // icon as it lies after turning. Position (10, 20), size (6, 3), rotation 90 and anchor (1, 0.5)
  // give (10 + 6 * 0.5, 20 + 3 * 1) = (13, 23).
  if (r < 90) {
    square = {p.x + s.x * a.x, p.y + s.y * a.y};
  } else if (r < 180) {
    square = {p.x + s.x * (1 - a.y), p.y + s.y * a.x};
  } else if (r < 270) {
    square = {p.x + s.x * (1 - a.x), p.y + s.y * (1 - a.y)};
  } else {
    square = {p.x + s.x * a.y, p.y + s.y * (1 - a.x)};
  }
  return {std::floor(square.x), std::floor(square.y)};
}

engine::Vector2 DiagramTerminal::DiagramNormalizedPosition() const {
  // (-1, -1) stands for no position; DiagramWire::UpdatePoints draws no route with such an end.
  if (!overlay) return {-1, -1};
  return DiagramNormalizedPosition(overlay->gridPosition, overlay->size, overlay->rotation, anchor);
}

}  // namespace Quorvanta::UI::ResourceUI
