/*
 * Builds a floor from clicked points. MouseHover keeps currentHoverOver up to date, a primary
 * click places that point as a corner and records it through addUndoPoint, Draw previews the
 * outline, and Space turns the proxy's undo stack into a Floor. The stack is the outline itself,
 * so its order becomes the order of the floor's corner ids.
 */
#include "house/builder/LayFloorsState.h"

#include "engine/math/Random.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Level.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

}  // namespace

bool LayFloorsState::MouseHover(const engine::Ray& ray) {
  HoverOnLevel(*myProxy, ray, currentHoverOver, &cornerHighLight, &segmentHighlight);
  return true;
}

void LayFloorsState::EnterState() {
  // Points left by earlier work would otherwise become part of the new outline.
  myProxy->undoStack.clear();
  myProxy->addFirstLevel(true);
}

bool LayFloorsState::ClickUp(int button, const engine::Ray&) {
  if (button == 0) {
    // The click's own ray is ignored; the point comes from the last hover, so MouseHover has to
    // run first.
    placePoint(currentHoverOver);
  } else {
    firstSegmentPlaced = false;
  }
  return true;
}

void LayFloorsState::placePoint(const Vector3& point) {
  // kNoClick means there is no earlier point to align with, so the point is used as it is.
  const Vector3 p = lastClickPoint != CustomCutout::kNoClick
                        ? myProxy->ApplyAxisBinding(lastClickPoint, point)
                        : point;
  myProxy->addUndoPoint(p);
  myProxy->model()->AddCorner(p, myProxy->currentLevelName(), true);
  lastClickPoint = p;
}

void LayFloorsState::Space() {
  // Three points are the fewest that enclose an area; with fewer, Space does nothing and keeps
  // them.
  if (myProxy->undoStack.size() > 2) FinishFloor();
}

void LayFloorsState::FinishFloor() {
  IModHouseModel& house = *myProxy->model();
  engine::Random& random = engine::Random::Default();
  auto floor = std::make_shared<Floor>();
  floor->displayColor = engine::Color(random.value(), random.value(), random.value(), 1.0f);
  floor->extrudeUpAmount = extrudeUpAmount;
  floor->extrudeDownAmount = ExtrudeDownAmount;
  floor->drawSides = drawSides;
  const std::string level = myProxy->currentLevelName();
  floor->levelName = level;
  floor->LevelName = level;
  for (const Vector3& point : myProxy->undoStack)
    floor->cornerIDs.push_back(house.AddCorner(point, level, true)->UID);
  floor->myModel = engine::Ref<IModHouseModel>(&house);
  if (std::shared_ptr<SurfaceProperty> property = myProxy->getCurrentProperty())
    floor->resetProperty(property);
  house.AddFloor(floor);
  myProxy->undoStack.clear();
}

void LayFloorsState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  DrawHoverHighlight(*view, highlighted, segmentHighlight, cornerHighLight);
  const auto& points = myProxy->undoStack;
  for (size_t i = 1; i < points.size(); ++i)
    view->DrawLine(points[i - 1], points[i], highlighted, true);
  // Lines to the last and first points show how the outline would close at the pointer; with one
  // point placed the two coincide.
  if (!points.empty()) {
    view->DrawLine(points.back(), currentHoverOver, engine::Color::white, true);
    view->DrawLine(points.front(), currentHoverOver, engine::Color::white, true);
  }
  view->DrawPoint(currentHoverOver, 0.17f, highlighted, true);
}

}  // namespace Quorvanta::House
