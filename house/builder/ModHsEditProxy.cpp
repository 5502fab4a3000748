/*
 * Connects the host to the house builder: input goes to one current editing state, and the states
 * get the model, the view, the current level and property, snapping and the axis lock from here.
 * The state is made on first need and replaced through changeState, which ends the old one before
 * it starts the new one. Components are looked up on the scene object when first asked for and
 * then kept. The snapping methods share SnapRadius as their reach and read the model directly, so
 * they need a model component to be present.
 */
#include "house/builder/ModHsEditProxy.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Level.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/builder/EditorHouseController.h"
#include "house/builder/ModPlaceWallState.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

// A name that is not in the level list counts as hidden, and so does an entry without a level.
bool Displayed(IModHouseModel& model, const std::string& levelName) {
  std::shared_ptr<Level> level;
  return model.getLevelList().TryGetValue(levelName, level) && level && level->displayGizmos;
}

}  // namespace

// The copy gets no editing state and no component references, because the state is owned by one
// proxy and points back to it. It finds its own on first use. A field added to the class must be
// added to this list too, or copies start with its default.
ModHsEditProxy::ModHsEditProxy(const ModHsEditProxy& other)
    : engine::Behaviour(other),
      CustomCutout::DrawingHost(other),
      UseGuide(other.UseGuide),
      currentPropertyID(other.currentPropertyID),
      currentLevel(other.currentLevel),
      currentSecondLevel(other.currentSecondLevel),
      interactableLevels(other.interactableLevels),
      dontDrawLevels(other.dontDrawLevels),
      undoStack(other.undoStack),
      InEditMode(other.InEditMode),
      showWallsOutsideEditMode(other.showWallsOutsideEditMode),
      showWallExtrusion(other.showWallExtrusion),
      drawWallPlanes(other.drawWallPlanes),
      wallDimensions(other.wallDimensions),
      colors(other.colors),
      editAxis(other.editAxis),
      defaultWallThickness(other.defaultWallThickness),
      SnapRadius(other.SnapRadius),
      PropertyIndex(other.PropertyIndex),
      lastPropertyIndex(other.lastPropertyIndex),
      PropertyIndexB(other.PropertyIndexB),
      lastPropertyIndexB(other.lastPropertyIndexB),
      PropertyIndexC(other.PropertyIndexC),
      lastPropertyIndexC(other.lastPropertyIndexC) {}

void ModHsEditProxy::Awake() {
  // Called only to fill the kept references early; the results are not needed here.
  model();
  view();
  if (EditorHouseController* found = controller()) found->setEditorProxy(this);
}

// A lookup that finds nothing is tried again on the next call, so a component added later is still
// picked up. The result is null without a scene object or a model.
IModHouseModel* ModHsEditProxy::model() {
  if (!myModel_ && sceneObject() != nullptr)
    myModel_ = sceneObject()->GetComponent<IModHouseModel>();
  return myModel_.get();
}

IModHouseView* ModHsEditProxy::view() {
  if (!myView_ && sceneObject() != nullptr) myView_ = sceneObject()->GetComponent<IModHouseView>();
  return myView_.get();
}

EditorHouseController* ModHsEditProxy::controller() {
  if (!myController_ && sceneObject() != nullptr)
    myController_ = sceneObject()->GetComponent<EditorHouseController>();
  return myController_.get();
}

// Takes ownership of the state, which must not be null, as typeid on a null pointer's target
// throws.
void ModHsEditProxy::changeState(std::unique_ptr<IModState> state) {
  if (currentState_) currentState_->ExitState();
  currentState_ = std::move(state);
  currentStateType = typeid(*currentState_);
  // The proxy must be set before EnterState, since states already use it there, for example to
  // call InteractAllLevels.
  currentState_->setProxy(this);
  currentState_->EnterState();
  // UpdateView calls ensureState, which can call this method. That ends here because currentState_
  // is already set.
  UpdateView();
}

void ModHsEditProxy::ensureState() {
  if (!currentState_) changeState(std::make_unique<ModPlaceWallState>());
}

int32_t ModHsEditProxy::modelNextID() {
  return model()->getNextID();
}

IModState* ModHsEditProxy::getCurrentState() {
  ensureState();
  return currentState_.get();
}

void ModHsEditProxy::HoverMouseOver(const engine::Ray& ray) {
  if (!InEditMode) return;
  ensureState();
  currentState_->MouseHover(ray);
}

void ModHsEditProxy::buttonDown(int button, const engine::Ray& ray) {
  if (!InEditMode) return;
  ensureState();
  // The state's return value decides whether the view is rebuilt; false means that nothing visible
  // changed through this press.
  if (currentState_->ClickDown(button, ray)) UpdateView();
}

void ModHsEditProxy::buttonUp(int button, const engine::Ray& ray) {
  if (!InEditMode) return;
  ensureState();
  if (currentState_->ClickUp(button, ray)) UpdateView();
}

// Unlike the button calls, this neither checks InEditMode nor creates a state: with no state there
// is nothing to finish.
void ModHsEditProxy::space() {
  if (currentState_) currentState_->Space();
}

void ModHsEditProxy::EnterEditMode() {
  // Set before ensureState, so a state created here is entered with edit mode already on.
  InEditMode = true;
  ensureState();
  if (EditorHouseController* found = controller()) found->EnterEditMode();
  if (IModHouseView* found = view()) found->EnterEditMode();
}

// The current state stays in place and its ExitState is not called, so the next EnterEditMode goes
// on with the same state and what it had selected.
void ModHsEditProxy::ExitEditMode() {
  InEditMode = false;
  ensureState();
  if (EditorHouseController* found = controller()) found->ExitEditMode();
  if (IModHouseView* found = view()) found->ExitEditMode();
}

void ModHsEditProxy::UpdateView() {
  ensureState();
  if (IModHouseView* found = view()) found->UpdateView();
}

void ModHsEditProxy::clearEverything() {
  if (IModHouseModel* found = model()) found->clearEverything();
}

void ModHsEditProxy::recompile() {
  IModHouseModel& house = *model();
  for (const auto& [id, corner] : house.getCornerList())
    corner->resetSegRefs();
  for (const auto& [id, segment] : house.getSegmentList())
    segment->resetCorners();
  for (const auto& [id, surface] : house.getSurfaceList())
    surface->resetEdges();
  for (const auto& [id, floor] : house.getFloorList())
    floor->reset();
  // Forgets the chosen property; when no entry has this id, getCurrentProperty falls back to the
  // first one.
  currentPropertyID = -1;
}

// Falls back to the first level when the stored name is unknown, and stores that level's name so
// later calls agree. An empty list gives null and leaves the name as it was.
std::shared_ptr<Level> ModHsEditProxy::getCurrentLevel() {
  LevelSerDict& levels = model()->getLevelList();
  std::shared_ptr<Level> level;
  if (levels.TryGetValue(currentLevel, level)) return level;
  if (levels.Count() == 0) return nullptr;
  currentLevel = levels.begin()->first;
  return levels.begin()->second;
}

std::shared_ptr<Level> ModHsEditProxy::getCurrentSecondLevel() {
  LevelSerDict& levels = model()->getLevelList();
  std::shared_ptr<Level> level;
  if (levels.TryGetValue(currentSecondLevel, level)) return level;
  if (levels.Count() == 0) return nullptr;
  auto it = levels.begin();
  // The fallback is the second entry, so that the two current levels differ where possible. With
  // levels A and B it is B; with A alone both are A.
  if (levels.Count() > 1) ++it;
  currentSecondLevel = it->first;
  return it->second;
}

std::string ModHsEditProxy::currentLevelName() {
  // Called for its side effect: it replaces an outdated name before the name is returned.
  getCurrentLevel();
  return currentLevel;
}

// Works like getCurrentLevel: an unknown id is replaced by that of the first property, and null
// means that there are no properties.
std::shared_ptr<SurfaceProperty> ModHsEditProxy::getCurrentProperty() {
  SurPropSerDictionary& properties = model()->getPropertyList();
  std::shared_ptr<SurfaceProperty> property;
  if (properties.TryGetValue(currentPropertyID, property)) return property;
  if (properties.Count() == 0) return nullptr;
  currentPropertyID = properties.begin()->first;
  return properties.begin()->second;
}

void ModHsEditProxy::setSurfaceProperty(const SurfaceProperty& property) {
  // Only the id is kept, so the property has to be in the model's list for getCurrentProperty to
  // find it again.
  currentPropertyID = property.UID;
}

void ModHsEditProxy::InteractAllLevels() {
  interactableLevels.clear();
  for (const auto& [name, level] : model()->getLevelList())
    interactableLevels.push_back(name);
  // Adds one empty name after the real ones, so the list has an entry even in a house without
  // levels.
  interactableLevels.emplace_back();
}

// With clear the name becomes the only entry; otherwise it is appended, without a check for
// duplicates.
void ModHsEditProxy::addDrawLevel(const std::string& levelName, bool clear) {
  if (clear) interactableLevels.clear();
  interactableLevels.push_back(levelName);
}

void ModHsEditProxy::addDontDrawLevel(const std::string& levelName, bool clear) {
  if (clear) dontDrawLevels.clear();
  dontDrawLevels.push_back(levelName);
}

Vector3 ModHsEditProxy::snapPoint(const Vector3& location, const std::string& levelName,
                                  std::shared_ptr<Corner>* corner,
                                  std::shared_ptr<Segment>* segment) {
  // Both results are emptied first, so a caller that reuses its pointers cannot read an earlier
  // hit. Either pointer may be null if the caller has no use for it.
  if (corner) corner->reset();
  if (segment) segment->reset();
  IModHouseModel& house = *model();
  const Vector3 local = house.transform()->InverseTransformPoint(location);
  // A corner wins over a segment, and a segment over alignment with other corners, so an existing
  // corner is reused before a wall line is hit.
  if (std::shared_ptr<Corner> near = house.getClosestCorner(local, SnapRadius, levelName)) {
    if (corner) *corner = near;
    return near->position;
  }
  if (std::shared_ptr<Segment> line = house.getClosestSegment(local, SnapRadius, levelName)) {
    const Vector3 a = line->getStartCorner()->position;
    const Vector3 b = line->getEndCorner()->position;
    const Vector3 projected = HouseUtility::ClosestPointOnSegement(a, b, location);
    const bool startFarther = Vector3::Distance(projected, a) > Vector3::Distance(projected, b);
    const std::shared_ptr<Corner>& end =
        startFarther ? line->getEndCorner() : line->getStartCorner();
    // Near an end the corner is reported instead of the segment. With a radius of 0.3, a point 0.2
    // along the line from the end and 0.25 beside it is about 0.32 from the corner, yet its
    // projection is only 0.2 away and snaps to it.
    if (Vector3::Distance(projected, end->position) < SnapRadius) {
      if (corner) *corner = end;
      return end->position;
    }
    if (segment) *segment = line;
    return projected;
  }
  // The first call only tests whether the point would move; the second repeats the work to draw
  // the guides. A point already in line stays as it is and draws none.
  if (SnapToPointGrid(location, levelName, false) != location)
    return SnapToPointGrid(location, levelName, true);
  return location;
}

// Aligns the point with corners of the level along x or z. Both axes share one best distance, so
// list order matters: with a radius of 0.3, a corner 0.2 off in x followed by one 0.1 off in z
// changes both coordinates, while the reverse order changes only z.
Vector3 ModHsEditProxy::SnapToPointGrid(const Vector3& point, const std::string& levelName,
                                        bool drawGuides) {
  float best = SnapRadius;
  Vector3 result = point;
  std::shared_ptr<Corner> xCorner;
  std::shared_ptr<Corner> zCorner;
  // The corners on the two lines through the point, in list order (else all of them).
  std::vector<std::shared_ptr<Corner>> inLine;
  // The lookup by line only works up to a radius of 999. Above that, the filler distance 999 used
  // below can beat the best one, so corners off both lines count too and the whole list is needed.
  const bool indexed = SnapRadius <= 999.0f && model()->cornersInLine(point, SnapRadius, inLine);
  if (!indexed) {
    for (const auto& [id, corner] : model()->getCornerList())
      inLine.push_back(corner);
  }
  for (const auto& corner : inLine) {
    const float dx = std::fabs(point.x - corner->position.x);
    const float dz = std::fabs(point.z - corner->position.z);
    // Off both lines through the point: such a corner changes nothing below.
    if (SnapRadius <= 999.0f && !(dx < SnapRadius) && !(dz < SnapRadius)) continue;
    if (corner->LevelName != levelName) continue;
    const float byX = dx < SnapRadius ? dx : 999.0f;
    // Takes the nearer axis, and x on a tie. Offsets of 0.2 in x and 0.1 in z give z; 0.5 in x is
    // outside a radius of 0.3, so x gets 999 and cannot win.
    const bool fromZ = dz < SnapRadius && dz < byX;
    const float candidate = fromZ ? dz : byX;
    if (candidate < best) {
      best = candidate;
      if (fromZ) {
        result.z = corner->position.z;
        zCorner = corner;
      } else {
        result.x = corner->position.x;
        xCorner = corner;
      }
    }
  }
  if (drawGuides) {
    if (IModHouseView* guides = view()) {
      if (xCorner) guides->DrawLine(xCorner->position, result, colors.Highlighted, true);
      if (zCorner) guides->DrawLine(zCorner->position, result, colors.Highlighted, true);
    }
  }
  result.y = point.y;
  return result;
}

// Pulls the target onto the x or z line through the previous point. When neither is within reach,
// the distance stays 999 and isX is false, so isX has a meaning only together with a smaller
// distance.
Vector3 ModHsEditProxy::SnapToCardinal(const Vector3& previous, Vector3 target,
                                       float* distanceToLine, bool* isX) const {
  float distance = 999.0f;
  bool x = false;
  if (std::fabs(target.x - previous.x) < SnapRadius) {
    distance = std::fabs(target.x - previous.x);
    x = true;
    target.x = previous.x;
  }
  // z must be strictly nearer than x, but the x already set is kept. From previous (0, 0, 0) with
  // a radius of 0.3, target (0.2, 0, 0.1) ends at (0, 0, 0) with distance 0.1 and isX false; (0.1,
  // 0, 0.2) ends at (0, 0, 0.2) with isX true.
  if (std::fabs(target.z - previous.z) < SnapRadius &&
      std::fabs(target.z - previous.z) < distance) {
    distance = std::fabs(target.z - previous.z);
    x = false;
    target.z = previous.z;
  }
  if (distanceToLine) *distanceToLine = distance;
  if (isX) *isX = x;
  return target;
}

// Finds the wall whose middle point lies closest to the ray, within SnapRadius; a ray through a
// wall far from its middle finds nothing. Without a hit the returned point is zero, so callers
// should test the surface instead.
Vector3 ModHsEditProxy::snapSurface(const engine::Ray& ray, std::shared_ptr<Surface>* surface) {
  IModHouseModel& house = *model();
  float best = SnapRadius;
  const Vector3 far = ray.origin + ray.direction * 10000.0f;
  std::shared_ptr<Surface> taken;
  for (const auto& [id, wall] : house.getSurfaceList()) {
    if (!Displayed(house, wall->getTopSegment()->LevelName) ||
        !Displayed(house, wall->getBottomSegment()->LevelName))
      continue;
    const Vector3 middle = wall->getMiddlePoint();
    const float distance =
        Vector3::Distance(middle, HouseUtility::ClosestPointOnSegement(ray.origin, far, middle));
    // A distance equal to the radius still counts, and of two equally near walls the later one in
    // the list wins.
    if (distance <= best) {
      best = distance;
      taken = wall;
    }
  }
  if (surface) *surface = taken;
  return taken ? taken->getMiddlePoint() : Vector3::zero;
}

// Measures to the middle of each floor on a displayed level, as snapSurface does for walls. The
// output is written on a miss too, and is then null.
void ModHsEditProxy::snapFloor(const engine::Ray& ray, std::shared_ptr<Floor>* floor) {
  IModHouseModel& house = *model();
  float best = SnapRadius;
  const Vector3 far = ray.origin + ray.direction * 10000.0f;
  std::shared_ptr<Floor> taken;
  for (const auto& [id, candidate] : house.getFloorList()) {
    if (!Displayed(house, candidate->LevelName)) continue;
    const Vector3 middle = candidate->getMiddlePoint();
    const float distance =
        Vector3::Distance(middle, HouseUtility::ClosestPointOnSegement(ray.origin, far, middle));
    if (distance <= best) {
      best = distance;
      taken = candidate;
    }
  }
  if (floor) *floor = taken;
}

void ModHsEditProxy::AddEditAxis(AxisType axis) {
  // All three axes on means no lock, so the first axis added has to switch the others off. From
  // there X gives X alone, then Y gives X and Y, then Z frees all three again.
  if (editAxis.X && editAxis.Y && editAxis.Z) editAxis.setAllFalse();
  if (axis == AxisType::X) editAxis.X = true;
  if (axis == AxisType::Y) editAxis.Y = true;
  if (axis == AxisType::Z) editAxis.Z = true;
}

void ModHsEditProxy::removeAxisBinding(AxisType axis) {
  if (axis == AxisType::X) editAxis.X = false;
  if (axis == AxisType::Y) editAxis.Y = false;
  if (axis == AxisType::Z) editAxis.Z = false;
  // At least one axis stays usable: removing the last one lifts the lock instead of blocking every
  // movement.
  if (!editAxis.X && !editAxis.Y && !editAxis.Z) editAxis.setAllTrue();
}

// For offsets: a locked axis becomes 0. With only X on, (3, 4, 5) gives (3, 0, 0).
Vector3 ModHsEditProxy::ApplyAxisBinding(const Vector3& vector) const {
  return {editAxis.X ? vector.x : 0.0f, editAxis.Y ? vector.y : 0.0f, editAxis.Z ? vector.z : 0.0f};
}

// For positions: a locked axis keeps the base value. With only X on, base (1, 1, 1) and target (3,
// 4, 5) give (3, 1, 1).
Vector3 ModHsEditProxy::ApplyAxisBinding(const Vector3& base, const Vector3& target) {
  return {editAxis.X ? target.x : base.x, editAxis.Y ? target.y : base.y,
          editAxis.Z ? target.z : base.z};
}

bool IModState::SelectPoint(const Vector3& target, const engine::Ray& ray) const {
  const Vector3 onLine =
      HouseUtility::ClosestPointOnLine(ray.origin, ray.origin + ray.direction, target);
  // The reach is twice the snap radius, 0.6 at the default of 0.3, and the limit itself is
  // excluded.
  return Vector3::Distance(target, onLine) < 2.0f * myProxy->SnapRadius;
}

}  // namespace Quorvanta::House
