/*
 * Keeps a point of the wall graph together with its links to segments, bound corners and a level.
 * Links are held as ids and resolved through the model; only the segments are cached, and changing
 * their ids drops that cache. Moves spread through the bindings, and removal first checks that
 * nothing still uses the corner.
 */
#include "house/Corner.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/IModHouseModel.h"
#include "house/Level.h"
#include "house/Segment.h"

namespace Quorvanta::House {

namespace {

// Takes out one occurrence only, so with duplicate ids one removal undoes one addition.
void RemoveFirst(std::vector<int32_t>& ids, int32_t id) {
  auto found = std::find(ids.begin(), ids.end(), id);
  if (found != ids.end()) ids.erase(found);
}

bool Lists(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// An empty cache means not yet resolved. The returned reference is to the cache itself, which the
// next addSegment or removeSegment empties.
const std::vector<std::shared_ptr<Segment>>& Corner::getSegmentConnections() {
  if (tempSegConnectors.empty()) {
    for (int32_t id : segmentConnectors)
      tempSegConnectors.push_back(myModel->getSegmentByID(id));
  }
  return tempSegConnectors;
}

void Corner::addSegment(int32_t id) {
  segmentConnectors.push_back(id);
  tempSegConnectors.clear();
}

void Corner::removeSegment(int32_t id) {
  RemoveFirst(segmentConnectors, id);
  tempSegConnectors.clear();
}

engine::Vector3 Corner::getWorldPosition() const {
  IModHouseModel* model = myModel.get();
  return model != nullptr ? model->transform()->TransformPoint(position) : position;
}

std::vector<Corner*> Corner::setLocalPosition(const engine::Vector3& newPosition,
                                              std::vector<Corner*>* moved) {
  std::vector<Corner*> own;
  std::vector<Corner*>& list = moved != nullptr ? *moved : own;
  // Kept before the move, since the offset for bound corners is newPosition - old: going from x =
  // 1 to x = 3 takes a bound corner from 5 to 7.
  const engine::Vector3 old = position;
  if (std::find(list.begin(), list.end(), this) == list.end()) {
    position = newPosition;
    list.push_back(this);
    if (IModHouseModel* model = myModel.get()) model->cornerMoved(*this);
  }
  for (int32_t id : std::vector<int32_t>(BoundConnections)) {
    if (id == 0) continue;
    std::shared_ptr<Corner> bound = myModel->getCornerByID(id);
    // The shared list ends the recursion when corners are bound to each other in a ring.
    if (std::find(list.begin(), list.end(), bound.get()) == list.end()) {
      bound->setLocalPosition(newPosition - old + bound->position, &list);
    }
  }
  return list;
}

void Corner::removeBoundCorner(int32_t id) {
  RemoveFirst(BoundConnections, id);
}

std::shared_ptr<Level> Corner::getLevel() const {
  if (LevelName.empty()) return nullptr;
  return myModel->getLevelList().at(LevelName);
}

void Corner::Delete() {
  for (int32_t id : std::vector<int32_t>(BoundConnections))
    myModel->getCornerByID(id)->removeBoundCorner(UID);
}

std::shared_ptr<Corner> Corner::duplicate() const {
  auto copy = std::make_shared<Corner>(position);
  copy->LevelName = LevelName;
  copy->myModel = myModel;
  return copy;
}

// A corner with segment ids is judged by those alone: one must start or end here and carry a
// surface. Floors are searched only when there are no ids, and a cutout counts only if a floor
// lists it.
bool Corner::inUse() {
  if (!segmentConnectors.empty()) {
    for (const auto& segment : getSegmentConnections()) {
      if ((segment->start == UID || segment->end == UID) && !segment->surfaceConnectors.empty())
        return true;
    }
    return false;
  }
  const auto& cutouts = myModel->getCutouts();
  for (const auto& [id, floor] : myModel->getFloorList()) {
    if (Lists(floor->cornerIDs, UID)) return true;
    for (const auto& cutout : cutouts) {
      if (cutout && Lists(floor->myCutOuts, cutout->UID) && Lists(cutout->cornerIDs, UID))
        return true;
    }
  }
  return false;
}

bool Corner::removeIfNotInUse() {
  if (inUse()) return false;
  CornerSerDict& corners = myModel->getCornerList();
  for (int32_t id : std::vector<int32_t>(BoundConnections)) {
    // A bound corner may have left the model already, so its id is checked before the lookup.
    if (corners.ContainsKey(id)) corners.at(id)->removeBoundCorner(UID);
  }
  corners.Remove(UID);
  // Out of the model nothing clears its caches, which could hold it in a cycle.
  tempSegConnectors.clear();
  return true;
}

}  // namespace Quorvanta::House
