#pragma once

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// A label drawn by an immediate-mode pass: a box in screen pixels (x, y the box's top
// left corner, y growing downwards), its text and the text colour.
struct ImmediateLabel {
  Rect rect;
  std::string text;
  Color color = Color(1, 1, 1, 1);
};

// The immediate-mode GUI pass: once a frame, after the canvas is laid out, every drawer
// hooked in runs and draws flat labels over the screen. There is no renderer for them
// yet, so each pass is recorded: labels() holds what the last pass drew.
class ImmediateGui {
 public:
  // Hooks `drawer` into every pass for as long as the connection lives.
  [[nodiscard]] static Connection AddDrawer(Delegate<> drawer);
  // Draws a label in the running pass; outside a pass it is ignored.
  static void Label(const Rect& rect, const std::string& text);
  static void Label(const Rect& rect, const std::string& text, const Color& color);
  // Runs one pass now (the frame loop runs one every frame while a drawer is hooked).
  static void RunPass();
  // The labels of the last pass, in drawing order.
  static const std::vector<ImmediateLabel>& labels();
  // True while a pass runs.
  static bool inPass();
};

}  // namespace engine
