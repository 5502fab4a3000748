#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace Quorvanta::Electrical {
class Locale;
class Terminal;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::UI::ResourceUI {

class DiagramWire;
class LocaleIconOverlayElementView;

// The marker of one terminal of a component icon on a diagram: its model terminal, its
// anchor inside the icon (fractions of the icon's width and height from the lower-left
// corner) and the grid square where wires attach. Owned by its icon.
class DiagramTerminal {
 public:
  DiagramTerminal() = default;
  ~DiagramTerminal();
  DiagramTerminal(const DiagramTerminal&) = delete;
  DiagramTerminal& operator=(const DiagramTerminal&) = delete;

  // Takes the terminal and the icon, the icon's component as parent, loads the glyph and
  // registers with the icon's diagram (once).
  void Initialize(const std::shared_ptr<Electrical::Terminal>& terminal_,
                  LocaleIconOverlayElementView* overlay_);
  // The terminal glyph at size 15 by 15, visible while the diagram edits wires.
  void LoadIcon();
  void ShowTerminal(bool show) { visible(show); }

  // Opacity 1 and pointer input while visible, opacity 0 and none otherwise.
  bool visible() const { return alpha > 0.0f; }
  void visible(bool show) {
    alpha = show ? 1.0f : 0.0f;
    interactable = show;
  }
  // The marker's position in its icon's marker list.
  int32_t index() const;

  // The grid square of a marker at `anchor` on an icon at `position` (lower-left square)
  // of `size` squares turned by `rotation` degrees.
  static engine::Vector2 DiagramNormalizedPosition(engine::Vector2 position, engine::Vector2 size,
                                                   float rotation, engine::Vector2 anchor);
  engine::Vector2 DiagramNormalizedPosition() const;

  std::weak_ptr<Electrical::Terminal> terminal;
  DiagramWire* currentWire = nullptr;
  std::weak_ptr<Electrical::Locale> parent;
  LocaleIconOverlayElementView* overlay = nullptr;
  std::string name;
  // The glyph text of the marker.
  std::string glyphName;
  std::string glyph;
  float fontSize = 0;
  engine::Vector2 iconSize;
  float alpha = 1.0f;
  bool interactable = true;
  engine::Vector2 anchor;
  float rotation = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
