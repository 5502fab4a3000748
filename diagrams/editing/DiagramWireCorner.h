#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Quorvanta::UI::ResourceUI {

class DiagramWire;

// The handle of one corner of the selected wire: a square 5 units beyond its grid square on
// every side, coloured like the wire, or in the highlight colour while the arrow keys move it.
struct DiagramWireCorner {
  DiagramWire* diagramWire = nullptr;
  int32_t corner = 0;
  bool shown = false;
  bool interactable = false;
  // Moved with the keyboard since it was pressed: a snap request is then ignored.
  bool keyboardControlled = false;
  engine::Color color = engine::Color::white;
  // Anchors of the handle as fractions of the diagram image, and the offsets beyond them.
  engine::Vector2 anchorMin;
  engine::Vector2 anchorMax;
  engine::Vector2 offsetMin{-5, -5};
  engine::Vector2 offsetMax{5, 5};
};

}  // namespace Quorvanta::UI::ResourceUI
