/*
 * Builds walls from clicks and holds the hover helpers that the railing, roof and stairs states
 * share. MouseHover stores the snapped point and whatever it snapped to, Draw previews the wall
 * and may shift that point onto an axis, and ClickUp passes it to placePoint. There the first
 * point yields a vertical edge and the next a four-edged Surface. LastStart and LastEnd hold the
 * foot and head of lastSegmentPlaced, so the three must change together.
 */
#include "house/builder/ModPlaceWallState.h"

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "house/Corner.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Level.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

}  // namespace

bool HoverOnLevel(ModHsEditProxy& proxy, const engine::Ray& ray, Vector3& hover,
                  std::shared_ptr<Corner>* corner, std::shared_ptr<Segment>* segment,
                  bool secondLevel) {
  std::shared_ptr<Level> level =
      secondLevel ? proxy.getCurrentSecondLevel() : proxy.getCurrentLevel();
  const float height = level ? level->heightOffGround : 0.0f;
  IModHouseModel& house = *proxy.model();
  // The level height is in the house's space while the ray is in the world's, so the plane point
  // is carried out to the world and the hit is carried back before snapping.
  const Vector3 planePoint = house.transform()->TransformPoint(Vector3(0, height, 0));
  const engine::Plane plane(Vector3::up, planePoint);
  float distance = 0.0f;
  // A level ray has no single meeting point with a horizontal plane, so it leaves before `hover`
  // is written and the caller keeps its last point.
  if (ray.direction.y == 0.0f) return false;
  plane.Raycast(ray, distance);
  hover = house.transform()->InverseTransformPoint(ray.GetPoint(distance));
  const std::string levelName =
      secondLevel ? (level ? level->name : std::string()) : proxy.currentLevelName();
  hover = proxy.snapPoint(hover, levelName, corner, segment);
  return true;
}

void DrawHoverHighlight(IModHouseView& view, const engine::Color& colour,
                        const std::shared_ptr<Segment>& segment,
                        const std::shared_ptr<Corner>& corner) {
  if (segment) {
    view.DrawLine(*segment, colour);
  } else if (corner) {
    view.DrawPoint(*corner, 0.2f, colour);
  }
}

bool ModPlaceWallState::MouseHover(const engine::Ray& ray) {
  HoverOnLevel(*myProxy, ray, currentHoverOver, &CornerHighlight, &SegmentHighlight);
  return true;
}

void ModPlaceWallState::EnterState() {
  myProxy->addFirstLevel(true);
}

// The primary button places the hover point. Another button drops the started wall but leaves
// lastSegmentPlaced, from which a shift click can still go on.
bool ModPlaceWallState::ClickUp(int button, const engine::Ray&) {
  if (button != 0) {
    firstSegmentPlaced = false;
  } else {
    placePoint(currentHoverOver);
  }
  return true;
}

std::shared_ptr<Segment> ModPlaceWallState::standEdge(const Vector3& bottom) {
  IModHouseModel& house = *myProxy->model();
  std::shared_ptr<Level> first = myProxy->getCurrentLevel();
  std::shared_ptr<Level> second = myProxy->getCurrentSecondLevel();
  const float low = first ? first->heightOffGround : 0.0f;
  // Without a second level the height falls back to the first one's. With levels at 0 and 2.5 the
  // head stands 2.5 above `bottom`.
  const float high = second ? second->heightOffGround : low;
  std::shared_ptr<Corner> foot = house.AddCorner(bottom, myProxy->currentLevel, true);
  std::shared_ptr<Corner> head =
      house.AddCorner(bottom + Vector3::up * (high - low), myProxy->currentSecondLevel, true);
  std::shared_ptr<Segment> edge = house.AddSegment(*foot, *head, "");
  edge->BindPoints();
  return edge;
}

void ModPlaceWallState::placePoint(const Vector3& point) {
  IModHouseModel& house = *myProxy->model();
  std::shared_ptr<Segment> split;
  // A point inside an existing segment splits the surface there, and the resulting edge is used
  // instead of a newly stood one. A point equal to either end corner needs no split.
  if (SegmentHighlight && point != SegmentHighlight->getStartCorner()->position &&
      point != SegmentHighlight->getEndCorner()->position) {
    split = house.SplitSurface(*SegmentHighlight, point);
  }
  // Shift continues from the last edge; before there is one it starts a new chain.
  const bool continuing = firstSegmentPlaced || (myProxy->shiftHeld && lastSegmentPlaced);
  if (!continuing) {
    lastSegmentPlaced = split ? split : standEdge(point);
    LastStart = lastSegmentPlaced->getStartCorner();
    LastEnd = lastSegmentPlaced->getEndCorner();
    firstSegmentPlaced = true;
    return;
  }
  // The axis is taken from the foot of the last edge. The bound point matters only for a newly
  // stood edge; a split edge keeps the place where it was cut.
  const Vector3 bottom = myProxy->ApplyAxisBinding(LastStart->position, point);
  std::shared_ptr<Segment> edge = split ? split : standEdge(bottom);
  std::shared_ptr<Corner> foot = edge->getStartCorner();
  std::shared_ptr<Corner> head = edge->getEndCorner();
  std::shared_ptr<Segment> lower = house.AddSegment(*LastStart, *foot, myProxy->currentLevel);
  std::shared_ptr<Segment> upper = house.AddSegment(*LastEnd, *head, myProxy->currentSecondLevel);
  auto wall = std::make_shared<Surface>();
  wall->UID = myProxy->modelNextID();
  wall->myModel = engine::Ref<IModHouseModel>(&house);
  wall->isInteriorWall = isInterior;
  wall->thickness = myProxy->defaultWallThickness;
  wall->drawBottom = DrawBottom;
  // The outline consists of the old vertical edge, the bottom and top segments joining it to the
  // new one, and the new vertical edge.
  for (const auto& e : {lastSegmentPlaced, lower, upper, edge})
    wall->addEdge(*e);
  if (std::shared_ptr<SurfaceProperty> property = myProxy->getCurrentProperty())
    wall->resetProperty(property);
  house.AddSurface(wall);
  edge->BindPoints();
  LastStart = foot;
  LastEnd = head;
  lastSegmentPlaced = edge;
  // Ends the chain after one wall, so a plain click starts afresh. The last edge and its corners
  // stay set for a click with shift held.
  firstSegmentPlaced = false;
}

void ModPlaceWallState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  DrawHoverHighlight(*view, highlighted, SegmentHighlight, CornerHighlight);
  view->DrawPoint(currentHoverOver, 0.17f, highlighted, true);
  if (!(firstSegmentPlaced || myProxy->shiftHeld) || !lastSegmentPlaced) return;
  // The bound point is written back to the state, so a click after this drawing places the point
  // the preview showed.
  currentHoverOver = myProxy->ApplyAxisBinding(LastStart->position, currentHoverOver);
  const Vector3 raised =
      currentHoverOver + Vector3::up * (LastEnd->position.y - LastStart->position.y);
  view->DrawLine(LastStart->position, currentHoverOver, highlighted, true);
  view->DrawLine(LastEnd->position, raised, highlighted, true);
  view->DrawLine(currentHoverOver, raised, highlighted, true);
  const Vector3 half = (LastStart->position + currentHoverOver) / 2.0f;
  view->DrawLabel(half - Vector3::up * 0.5f,
                  std::to_string(Vector3::Distance(LastStart->position, currentHoverOver)));
  const Vector3 along = currentHoverOver - LastStart->position;
  // The horizontal direction turned by a right angle: a wall along (4, 0, 0) gives (0, 0, -1).
  const Vector3 normal = Vector3(along.z, 0, -along.x).normalized();
  const float t = myProxy->defaultWallThickness;
  // An interior wall's thickness is marked evenly about its line, an exterior one's to one side.
  // With a thickness of 0.2 that is 0.1 each way, or 0.2 against the normal.
  if (isInterior) {
    view->DrawLine(half + normal * (t / 2), half - normal * (t / 2), highlighted, true);
  } else {
    view->DrawLine(half, half - normal * t, highlighted, true);
  }
}

}  // namespace Quorvanta::House
