/*
 * Lets the user pick railings by their end points. Draw marks both ends of each railing in the
 * model, MouseHover redraws the selection and highlights an end under the pointer, and ClickUp
 * records the railing and which end was hit. The proxy must be set first; with no view on it,
 * nothing is drawn.
 */
#include "house/builder/EditRailingState.h"

#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Railing.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

void EditRailingState::EnterState() {
  myProxy->InteractAllLevels();
}

void EditRailingState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  for (const auto& rail : myProxy->model()->getRailings()) {
    view->DrawPoint(rail->startPoint, 0.1f, myProxy->colors.Interactable, true);
    view->DrawPoint(rail->endPoint, 0.1f, myProxy->colors.Interactable, true);
  }
}

void EditRailingState::drawSelection() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  // The larger radius, 0.16 against 0.1 in Draw, lets the selected mark enclose the ordinary one
  // at the same point.
  for (const auto& rail : selectedRails) {
    view->DrawPoint(rail->startPoint, 0.16f, myProxy->colors.Selected, true);
    view->DrawPoint(rail->endPoint, 0.16f, myProxy->colors.Selected, true);
  }
}

bool EditRailingState::MouseHover(const engine::Ray& ray) {
  drawSelection();
  for (const auto& rail : myProxy->model()->getRailings()) {
    if (HighLightPoint(rail->startPoint, ray) || HighLightPoint(rail->endPoint, ray)) break;
  }
  return true;
}

bool EditRailingState::ClickUp(int, const engine::Ray& ray) {
  selectedEnd = false;
  selectedStart = false;
  for (const auto& rail : myProxy->model()->getRailings()) {
    // The end is tried only when the start misses, so a ray near both ends counts as the start,
    // and one flag at most is set.
    const bool start = SelectPoint(rail->startPoint, ray);
    if (!start && !SelectPoint(rail->endPoint, ray)) continue;
    (start ? selectedStart : selectedEnd) = true;
    addToSelection(selectedRails, rail);
    return true;
  }
  if (!myProxy->shiftHeld) selectedRails.clear();
  return false;
}

}  // namespace Quorvanta::House
