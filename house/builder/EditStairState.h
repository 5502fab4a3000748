#pragma once

#include <memory>
#include <vector>

#include "house/builder/IModState.h"

namespace Quorvanta::House {

class StairCase;

// Selects staircases: a click on a staircase's middle picks it, shift adds to the selection; with
// one selected a click on an end picks that end.
class EditStairState : public IModState {
 public:
  std::vector<std::shared_ptr<StairCase>> selectedStairs;
  bool selectedEnd = false;
  bool selectedStart = false;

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
