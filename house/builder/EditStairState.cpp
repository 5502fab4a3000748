/*
 * Selects staircases by their middle points and, while exactly one is selected, its start or end.
 * Draw marks each middle, ClickUp changes the selection, and the next MouseHover draws it before
 * testing the pointer. A click returns true on a hit and false on a miss.
 */
#include "house/builder/EditStairState.h"

#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/StairCase.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

void EditStairState::EnterState() {
  myProxy->InteractAllLevels();
}

void EditStairState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  for (const auto& stair : myProxy->model()->getStairList())
    view->DrawPoint(stair->getMiddle(), 0.13f, myProxy->colors.Interactable, true);
}

void EditStairState::drawSelection() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const selectionColors& colors = myProxy->colors;
  // The ends are shown only for a single staircase, the same condition under which ClickUp accepts
  // them.
  if (selectedStairs.size() == 1) {
    const StairCase& stair = *selectedStairs.front();
    view->DrawPoint(stair.startPoint, 0.12f, colors.Selected, true);
    view->DrawPoint(stair.endPoint, 0.12f, colors.Selected, true);
    view->DrawLine(stair.startPoint, stair.endPoint, colors.Highlighted, true);
  }
  for (const auto& stair : selectedStairs)
    view->DrawPoint(stair->getMiddle(), 0.16f, colors.Selected, true);
}

bool EditStairState::MouseHover(const engine::Ray& ray) {
  drawSelection();
  if (selectedStairs.size() == 1 && !HighLightPoint(selectedStairs.front()->startPoint, ray))
    HighLightPoint(selectedStairs.front()->endPoint, ray);
  for (const auto& stair : myProxy->model()->getStairList()) {
    if (HighLightPoint(stair->getMiddle(), ray)) break;
  }
  return true;
}

bool EditStairState::ClickUp(int, const engine::Ray& ray) {
  // Cleared on each click, so after a click on a middle or on nothing neither end counts as
  // selected.
  selectedEnd = false;
  selectedStart = false;
  if (selectedStairs.size() == 1) {
    if (SelectPoint(selectedStairs.front()->startPoint, ray)) {
      selectedStart = true;
      return true;
    }
    if (SelectPoint(selectedStairs.front()->endPoint, ray)) {
      selectedEnd = true;
      return true;
    }
  }
  for (const auto& stair : myProxy->model()->getStairList()) {
    if (SelectPoint(stair->getMiddle(), ray)) {
      if (!myProxy->shiftHeld) selectedStairs.clear();
      addToSelection(selectedStairs, stair);
      return true;
    }
  }
  // A miss with shift held keeps the selection, so the next click can still extend it.
  if (!myProxy->shiftHeld) selectedStairs.clear();
  return false;
}

}  // namespace Quorvanta::House
