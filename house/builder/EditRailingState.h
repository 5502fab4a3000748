/*
 * Holds the selection of the railing editing state: ClickUp changes it, and the two flags tell
 * which end the latest click hit, both false after a miss.
 */
#pragma once

#include <memory>
#include <vector>

#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Railing;

// Selects railings by their ends; shift adds to the selection.
class EditRailingState : public IModState {
 public:
  // Shared ownership keeps a selected railing alive even after the model drops it.
  std::vector<std::shared_ptr<Railing>> selectedRails;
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
