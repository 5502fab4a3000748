/*
 * Picks floors with the pointer and cuts a hole into the first picked one. A button release goes
 * one of two ways: while a hole is being cut it adds a point to the cutout or finishes it,
 * otherwise it changes the selection. The cutting mode needs both the flag and the cutout, and
 * finishHole clears the two together. Draw shows the floors and, during a cut, the outline so far.
 */
#include "house/builder/ModFloorEditState.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

void ModFloorEditState::EnterState() {
  myProxy->InteractAllLevels();
}

bool ModFloorEditState::ClickUp(int, const engine::Ray& ray) {
  std::shared_ptr<Floor> picked;
  myProxy->snapFloor(ray, &picked);
  if (cuttingHole && currentCutout) {
    // A circle that already has mesh points is complete, so this click closes it instead of adding
    // another point.
    if (currentCutout->isCircle && !currentCutout->MeshPoints.empty()) {
      finishHole();
    } else {
      currentCutout->addPoint(ray, *myProxy, circleSideCount);
    }
    return true;
  }
  // Clearing comes before the lookup, so a plain click on a selected floor selects it again; only
  // a shift click can take it out. A plain click on nothing empties the selection.
  if (!myProxy->shiftHeld) selectedFloors.clear();
  if (!picked) return false;
  auto found = std::find(selectedFloors.begin(), selectedFloors.end(), picked);
  if (found == selectedFloors.end()) {
    selectedFloors.push_back(picked);
  } else {
    selectedFloors.erase(found);
  }
  return true;
}

void ModFloorEditState::Space() {
  if (cuttingHole) finishHole();
}

void ModFloorEditState::finishHole() {
  if (currentCutout) {
    if (selectedFloors.empty()) {
      // Finishing would add the hole's corners to the model with no floor to cut.
      engine::Log::Warning("House builder: the hole is dropped, no floor is selected");
    } else {
      // Finishing comes before the count, because the corners are judged as finishDrawing leaves
      // them. Two corners enclose no area, so at least three are needed.
      currentCutout->finishDrawing(*myProxy);
      if (currentCutout->getCorners().size() > 2)
        selectedFloors.front()->addCustomCutout(currentCutout);
    }
  }
  // Runs on every path, also when the hole was dropped, so the next click selects floors again.
  cuttingHole = false;
  currentCutout.reset();
}

void ModFloorEditState::DrawCutoutGuide(CustomCutout& hole, IModHouseView& view,
                                        const engine::Color& colour) {
  const auto outline = [&view, &colour](const std::vector<engine::Vector3>& points) {
    for (size_t i = 1; i < points.size(); ++i)
      view.DrawLine(points[i - 1], points[i], colour, true);
    // Closes the outline. With a single point this line has no length; with two it retraces the
    // first line.
    if (!points.empty()) view.DrawLine(points.front(), points.back(), colour, true);
  };
  std::vector<engine::Vector3> corners;
  for (const auto& corner : hole.getCorners())
    corners.push_back(corner->position);
  outline(corners);
  if (hole.isCircle) outline(hole.MeshPoints);
}

void ModFloorEditState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  for (const auto& [id, floor] : myProxy->model()->getFloorList())
    view->DrawFloorGizmo(*floor, 1.0f, myProxy->colors.Interactable);
  if (!cuttingHole || !currentCutout) return;
  view->DrawPoint(currentHoverOver, 0.17f, myProxy->colors.Highlighted, true);
  DrawCutoutGuide(*currentCutout, *view, myProxy->colors.Highlighted);
  // The lines the next point would close, from the hover point to both ends.
  const auto& corners = currentCutout->getCorners();
  if (!corners.empty()) {
    view->DrawLine(currentHoverOver, corners.back()->position, myProxy->colors.Selected, true);
    view->DrawLine(corners.front()->position, currentHoverOver, myProxy->colors.Selected, true);
  }
}

}  // namespace Quorvanta::House
