/*
 * Lets the user pick a wall and then one of its arches, and shows both with gizmos. MouseHover
 * only marks the wall under the ray, while ClickUp changes selectedSurface and selectedArch. Draw
 * reads selectedSurface to decide which wall gets its arch handles, so an arch can be picked only
 * after its wall has been.
 */
#include "house/builder/ModPlaceCutout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "house/Arch.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Level.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/WallItem.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

using engine::Color;
using engine::Vector3;

namespace {

// False for an unknown level name, a null entry or a level whose gizmos are off. TryGetValue comes
// first because it fills `level` for the two tests after it.
bool OnDisplayedLevel(IModHouseModel& house, const std::string& levelName) {
  std::shared_ptr<Level> level;
  return house.getLevelList().TryGetValue(levelName, level) && level && level->displayGizmos;
}

}  // namespace

void ModPlaceCutout::EnterState() {
  myProxy->InteractAllLevels();
}

bool ModPlaceCutout::MouseHover(const engine::Ray& ray) {
  std::shared_ptr<Surface> surface;
  myProxy->snapSurface(ray, &surface);
  IModHouseView* view = myProxy->view();
  if (surface && view != nullptr)
    view->DrawPoint(surface->getMiddlePoint(), 0.1f, myProxy->colors.Highlighted, true);
  return true;
}

// Whichever button was released, arches of the already selected wall are tried first, and a hit
// keeps that wall selected. Otherwise the ray picks a wall afresh.
bool ModPlaceCutout::ClickUp(int, const engine::Ray& ray) {
  if (selectedSurface) {
    for (const auto& arch : selectedSurface->myArches) {
      if (SelectPoint(arch->getBottomCenter(*selectedSurface), ray)) {
        selectedArch = arch;
        return true;
      }
    }
  }
  // Both are cleared before the new snap, so a click that finds no wall leaves nothing selected
  // and an arch never outlives the choice of its wall.
  selectedSurface.reset();
  selectedArch.reset();
  myProxy->snapSurface(ray, &selectedSurface);
  return selectedSurface != nullptr;
}

void ModPlaceCutout::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  IModHouseModel& house = *myProxy->model();
  if (selectedSurface)
    view->DrawPoint(selectedSurface->getMiddlePoint(), 0.22f, myProxy->colors.Selected, true);
  for (const auto& [id, surface] : house.getSurfaceList()) {
    // Both levels must be displayed: a wall between a shown and a hidden level is skipped along
    // with its cutouts and arches.
    if (!OnDisplayedLevel(house, surface->getTopSegment()->LevelName) ||
        !OnDisplayedLevel(house, surface->getBottomSegment()->LevelName))
      continue;
    view->DrawWallGizmo(*surface, 1.0f, Color::white);
    for (const auto& item : surface->getCutOuts()) {
      // Without an item there is no transform to draw the connecting line to.
      if (!item->myItem) continue;
      const Vector3 base = item->getBasePosition();
      view->DrawPoint(base, 0.15f, Color::blue, false);
      view->DrawLine(base, item->myItem->transform()->localPosition(), Color::blue, false);
    }
    for (const auto& arch : surface->myArches) {
      const std::vector<Vector3> points = arch->getArchPoints(*surface);
      // Starting at 1 joins each point to the one before it: five points give four lines, and none
      // or one gives no line.
      for (size_t i = 1; i < points.size(); ++i)
        view->DrawLine(points[i - 1], points[i], Color::cyan, true);
      const Vector3 topLeft = arch->getTopLeft(*surface);
      const Vector3 topRight = arch->getTopRight(*surface);
      // front() and back() need at least one point. The curve runs from the right side to the
      // left, so front joins the right corners and back the left ones.
      if (!points.empty()) {
        view->DrawLine(arch->getBottomRight(*surface), points.front(), Color::cyan, true);
        view->DrawLine(arch->getBottomLeft(*surface), points.back(), Color::cyan, true);
        view->DrawLine(points.front(), topRight, Color::red, true);
        view->DrawLine(points.back(), topLeft, Color::red, true);
      }
      view->DrawLine(topLeft, topRight, Color::red, true);
      if (surface == selectedSurface) {
        const Vector3 middle =
            (arch->getBottomLeft(*surface) + arch->getBottomRight(*surface)) / 2.0f;
        view->DrawPoint(middle, 0.08f, myProxy->colors.Interactable, true);
      }
    }
  }
}

}  // namespace Quorvanta::House
