/*
 * Selects roofs and lets the corners of a slope-change line be dragged. Draw marks roof middles,
 * while MouseHover and ClickUp also offer the two base edge ends once exactly one roof is
 * selected. EdgeLoopHandle places handles from the line's offsets and dragLineHandle turns a
 * dragged point back into offsets, so the two must agree on signs. Both treat the roof as running
 * from its base edge against getRoofDirection for Length.
 */
#include "house/builder/EditRoofState.h"

#include "engine/math/Quaternion.h"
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
  // Ends come before middles, and a hit returns before the selection is touched, so the same roof
  // stays selected with one flag set.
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
      // Clearing first makes a plain click replace the selection; with shift, addToSelection
      // ignores a roof already in it, so a repeated click does not deselect.
      if (!myProxy->shiftHeld) selectedRoofs.clear();
      addToSelection(selectedRoofs, roof);
      return true;
    }
  }
  if (!myProxy->shiftHeld) selectedRoofs.clear();
  return false;
}

// An offset's x pushes a corner outward past its side and its z past the front or back edge, so
// positive values take the line beyond the roof.
void EditRoofState::EdgeLoopHandle(Roof& roof, EdgeLoop& loop) {
  using engine::Vector3;
  const Vector3 n = roof.getRoofDirection();
  const Vector3 d = roof.getPerpernDirection();
  const Vector3 up = Vector3::up * loop.Height;
  const float length = roof.Length;
  const float height = loop.Height;
  const engine::Quaternion facing = engine::Quaternion::LookRotation(n, Vector3::up);
  const auto handle = [&](LineHandle which, const Vector3& at) {
    // The callback holds roof and loop by reference, so both must outlive it, but copies height:
    // each drag rewrites loop.Height, and the dragged point must be measured from the height the
    // handle was made at.
    DragPointCallback([&roof, &loop, which,
                       height](const Vector3& p) { dragLineHandle(roof, loop, which, p, height); },
                      at, facing);
  };
  handle(LineHandle::FrontLeft,
         roof.LeftPoint - d * loop.frontLeftOffset.x + up + n * loop.frontLeftOffset.z);
  // The front right handle is left out only when both links are on, since a front left drag then
  // sets that corner's x through matchSides and its z through matchFrontInsets.
  if (!loop.matchSides || !loop.matchFrontInsets) {
    handle(LineHandle::FrontRight,
           roof.RightPoint + d * loop.frontRightOffset.x + up + n * loop.frontRightOffset.z);
  }
  if (!loop.matchFrontBack) {
    handle(LineHandle::BackLeft, roof.LeftPoint - d * loop.backLeftOffset.x + up -
                                     n * loop.backLeftOffset.z - n * length);
  }
  if (!loop.matchBackInsets) {
    handle(LineHandle::BackRight, roof.RightPoint + d * loop.backRightOffset.x + up -
                                      n * loop.backRightOffset.z - n * length);
  }
}

// Worked example: with LeftPoint (0,3,0), RightPoint (6,3,0), direction (0,0,1), Length 4 and
// height 1, dragging the front left handle to (-0.5,4,0.2) gives q (-0.5,3,0.2). toBase is 0.2 and
// toOuter 3.8, so front is 0.2; toRight is 6.5, not below the width of 6, so fromLeft is 0.5, and
// Height stays 1.
void EditRoofState::dragLineHandle(const Roof& roof, EdgeLoop& loop, LineHandle handle,
                                   const engine::Vector3& p, float height) {
  using engine::Vector3;
  using HouseUtility::distanceToLine;
  const Vector3 n = roof.getRoofDirection();
  const Vector3 left = roof.LeftPoint;
  const Vector3 right = roof.RightPoint;
  const float length = roof.Length;
  const Vector3 q = p - Vector3::up * height;
  const float width = Vector3::Distance(left, right);
  const float toBase = distanceToLine(left, right, q);
  const float toOuter = distanceToLine(left + n * length, right + n * length, q);
  const float toBack = distanceToLine(left - n * length, right - n * length, q);
  const float toLeft = distanceToLine(left, left + n, q);
  const float toRight = distanceToLine(right, right + n, q);
  // Distances carry no sign, so the distance to a second, parallel line decides it: a point behind
  // the base edge lies at least Length from the outer line and gets a negative front.
  const float front = toOuter < length ? toBase : -toBase;
  const float back = toBase < length ? -toBack : toBack;
  const float fromLeft = toRight < width ? -toLeft : toLeft;
  const float fromRight = toLeft < width ? -toRight : toRight;
  Vector3& fl = loop.frontLeftOffset;
  Vector3& fr = loop.frontRightOffset;
  Vector3& bl = loop.backLeftOffset;
  Vector3& br = loop.backRightOffset;
  switch (handle) {
    case LineHandle::FrontLeft:
    case LineHandle::FrontRight: {
      const bool isLeft = handle == LineHandle::FrontLeft;
      loop.Height = p.y - left.y;
      (isLeft ? fl : fr).z = front;
      if (loop.matchFrontInsets) (isLeft ? fr : fl).z = front;
      if (loop.matchFrontBack) {
        (isLeft ? bl : br).z = front;
        if (loop.matchSides) (isLeft ? br : bl).z = front;
      }
      // x is shared along a side: the front and back corners of the dragged side move together,
      // and matchSides carries the value to the other side too.
      const float x = isLeft ? fromLeft : fromRight;
      (isLeft ? fl : fr).x = x;
      (isLeft ? bl : br).x = x;
      if (loop.matchSides) {
        (isLeft ? fr : fl).x = x;
        (isLeft ? br : bl).x = x;
      }
      break;
    }
    case LineHandle::BackLeft:
      loop.Height = p.y - left.y;
      bl.z = back;
      bl.x = fl.x = fromLeft;
      break;
    case LineHandle::BackRight:
      loop.Height = p.y - right.y;
      br.z = back;
      if (loop.matchSides) bl.z = back;
      br.x = fr.x = fromRight;
      if (loop.matchSides) bl.x = fl.x = fromRight;
      break;
  }
}

}  // namespace Quorvanta::House
