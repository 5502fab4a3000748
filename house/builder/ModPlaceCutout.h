/*
 * Declares the state that remembers the chosen wall and arch between clicks; selection happens in
 * ClickUp, and ClickDown just returns false.
 */
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Arch;
class Surface;

// Selects a wall and, on the selected wall, one of its arches.
class ModPlaceCutout : public IModState {
 public:
  std::shared_ptr<Surface> selectedSurface;
  // Comes from the arches of selectedSurface, and is reset when a click hits none of them.
  std::shared_ptr<Arch> selectedArch;
  engine::Vector3 currentHoverOver;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return false; }
};

}  // namespace Quorvanta::House
