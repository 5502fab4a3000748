#include "house/builder/EditRoofState.h"

#include <algorithm>

#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Roof.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

void EditRoofState::EnterState() {
  myProxy->InteractAllLevels();
}

void EditRoofState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& interactable = myProxy->colors.Interactable;
  for (const auto& roof : myProxy->model()->getRoofList()) {
    view->DrawPoint(roof->getMiddlePoint(), 0.1f, interactable, true);
    view->DrawLine(roof->getMiddlePoint(), roof->getCenterFront(), interactable, true);
  }
}

void EditRoofState::drawSelection() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const selectionColors& colors = myProxy->colors;
  if (selectedRoofs.size() == 1) {
    const Roof& roof = *selectedRoofs.front();
    view->DrawPoint(roof.LeftPoint, 0.12f, colors.Selected, true);
    view->DrawPoint(roof.RightPoint, 0.12f, colors.Selected, true);
    view->DrawLine(roof.LeftPoint, roof.RightPoint, colors.Highlighted, true);
  }
  for (const auto& roof : selectedRoofs)
    view->DrawPoint(roof->getMiddlePoint(), 0.16f, colors.Selected, true);
}

bool EditRoofState::MouseHover(const engine::Ray& ray) {
  drawSelection();
  bool highlighted = false;
  for (const auto& roof : myProxy->model()->getRoofList()) {
    if (HighLightPoint(roof->getMiddlePoint(), ray)) {
      highlighted = true;
      break;
    }
  }
  if (!highlighted && selectedRoofs.size() == 1 &&
      !HighLightPoint(selectedRoofs.front()->LeftPoint, ray)) {
    HighLightPoint(selectedRoofs.front()->RightPoint, ray);
  }
  return true;
}

bool EditRoofState::ClickUp(int, const engine::Ray& ray) {
  selectedLeft = false;
  selectedRight = false;
  if (selectedRoofs.size() == 1) {
    if (SelectPoint(selectedRoofs.front()->LeftPoint, ray)) {
      selectedLeft = true;
      return true;
    }
    if (SelectPoint(selectedRoofs.front()->RightPoint, ray)) {
      selectedRight = true;
      return true;
    }
  }
  for (const auto& roof : myProxy->model()->getRoofList()) {
    if (HouseUtility::distanceToLine(ray.origin, ray.origin + ray.direction,
                                     roof->getMiddlePoint()) < 2.0f * myProxy->SnapRadius) {
      if (!myProxy->shiftHeld) selectedRoofs.clear();
      if (std::find(selectedRoofs.begin(), selectedRoofs.end(), roof) == selectedRoofs.end())
        selectedRoofs.push_back(roof);
      return true;
    }
  }
  if (!myProxy->shiftHeld) selectedRoofs.clear();
  return false;
}

}  // namespace Quorvanta::House
