#pragma once

#include <memory>
#include <vector>

#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Roof;

// Selects roofs: a click on a roof's middle picks it, shift adds to the selection; with one roof
// selected a click on an end of its base edge picks that end.
class EditRoofState : public IModState {
 public:
  std::vector<std::shared_ptr<Roof>> selectedRoofs;
  bool selectedLeft = false;
  bool selectedRight = false;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return false; }
  void onSceneGUI() override {}

 private:
  void drawSelection();
};

}  // namespace Quorvanta::House
