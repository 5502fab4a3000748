#pragma once

#include <nlohmann/json.hpp>

namespace Quorvanta::App {

// Where things are on the window's screen, in window pixels from the top left: the
// controls that take a pointer click (object path, label, rectangle, and whether a click
// at its centre reaches that control) and the scene's registered interactables (path,
// snap filter, state, the screen point of their first snap point), and the pointer
// device (its state, what it is snapped to and what it holds). `quorvanta play --window
// --window-map FILE` writes it each time the window comes to rest and while it draws, so
// that scripts driving the window with real input events aim at what the program laid out.
class WindowMap {
 public:
  static nlohmann::ordered_json Gather();
};

}  // namespace Quorvanta::App
