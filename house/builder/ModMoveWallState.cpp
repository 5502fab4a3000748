/*
 * Selects corners, segments and walls with the pointer and moves single corners. Hovering
 * highlights the element a click would take, and a release toggles that element in one of three
 * lists, one for each kind. The selection is drawn during hover, while Draw shows the walls. Both
 * pointer methods must search in the same order with the same limits, or the highlight would
 * promise something else than the click selects.
 */
#include "house/builder/ModMoveWallState.h"

#include <algorithm>

#include "house/Corner.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Level.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

namespace {

// Adds the item, or takes it out when it is already there.
template <class T>
void Toggle(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  // Shared pointers compare by address, so this finds the same object, not one with equal
  // contents.
  auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) {
    list.push_back(item);
  } else {
    list.erase(found);
  }
}

// A level that is missing from the list counts as not displayed.
bool OnDisplayedLevel(IModHouseModel& house, const std::string& levelName) {
  std::shared_ptr<Level> level;
  return house.getLevelList().TryGetValue(levelName, level) && level && level->displayGizmos;
}

}  // namespace

void ModMoveWallState::EnterState() {
  myProxy->InteractAllLevels();
}

bool ModMoveWallState::MouseHover(const engine::Ray& ray) {
  IModHouseModel& house = *myProxy->model();
  IModHouseView* view = myProxy->view();
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  if (view != nullptr) {
    if (auto corner =
            HouseUtility::getClosestCorner(house.getCornerList(), ray, myProxy->SnapRadius)) {
      // Corners are matched with the proxy's snap radius, segments with their own limit, so
      // changing SnapRadius leaves the reach for segments alone.
      view->DrawPoint(*corner, 0.12f, highlighted);
    } else if (auto segment =
                   HouseUtility::getClosestSegment(house.getSegmentList(), ray, kSegmentPixels)) {
      view->DrawLine(*segment, highlighted);
    } else {
      std::shared_ptr<Surface> surface;
      myProxy->snapSurface(ray, &surface);
      if (surface) view->DrawPoint(surface->getMiddlePoint(), 0.2f, highlighted, true);
    }
  }
  drawSelectedElement();
  return true;
}

bool ModMoveWallState::ClickUp(int, const engine::Ray& ray) {
  IModHouseModel& house = *myProxy->model();
  // Emptying comes before the toggle, so a plain click on a selected element leaves it selected,
  // and a click on nothing clears all three lists. With shift, a second click removes the element.
  if (!myProxy->shiftHeld) {
    selectedCorner.clear();
    selectedSegment.clear();
    selectedSurface.clear();
  }
  if (auto corner =
          HouseUtility::getClosestCorner(house.getCornerList(), ray, myProxy->SnapRadius)) {
    Toggle(selectedCorner, corner);
  } else if (auto segment =
                 HouseUtility::getClosestSegment(house.getSegmentList(), ray, kSegmentPixels)) {
    Toggle(selectedSegment, segment);
  } else {
    std::shared_ptr<Surface> surface;
    myProxy->snapSurface(ray, &surface);
    if (surface) {
      Toggle(selectedSurface, surface);
      if (IModHouseView* view = myProxy->view())
        view->DrawPoint(surface->getMiddlePoint(), 0.2f, myProxy->colors.Highlighted, true);
    }
  }
  // Returns false because only the selection changed, not the house, so the proxy need not update
  // the view. The next hover draws the new selection.
  return false;
}

void ModMoveWallState::drawSelectedElement() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& selected = myProxy->colors.Selected;
  for (const auto& corner : selectedCorner)
    view->DrawPoint(*corner, 0.1f, selected);
  for (const auto& segment : selectedSegment)
    view->DrawLine(*segment, selected);
  for (const auto& surface : selectedSurface)
    view->DrawSurface(*surface);
}

void ModMoveWallState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  IModHouseModel& house = *myProxy->model();
  for (const auto& [id, surface] : house.getSurfaceList()) {
    // A wall can span two levels, so it is drawn only while the levels of both its top and bottom
    // segments are displayed.
    if (OnDisplayedLevel(house, surface->getTopSegment()->LevelName) &&
        OnDisplayedLevel(house, surface->getBottomSegment()->LevelName))
      view->DrawWallGizmo(*surface, 1.0f, engine::Color::white);
  }
}

// The offset is added to the corner's own position, so it must be given in the same space.
void ModMoveWallState::moveCorner(Corner& corner, const engine::Vector3& offset,
                                  std::vector<Corner*>* moved, bool moveConnection) {
  if (moveConnection) {
    corner.setLocalPosition(corner.position + offset, moved);
  } else {
    corner.position += offset;
    // Writing the position directly bypasses setLocalPosition, so the model has to be told of the
    // move here. The moved list stays untouched on this path, and a corner without a model just
    // changes its position.
    if (IModHouseModel* model = corner.myModel.get()) model->cornerMoved(corner);
  }
}

}  // namespace Quorvanta::House
