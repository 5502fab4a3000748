/*
 * Keeps a wall edge linked by id to its two corners and to the walls that use it, resolving the
 * ids through the model into cached pointers on demand. Corners record the segment's id in turn,
 * so changing an end updates both sides before the caches are refreshed and the model is told. A
 * segment that no wall uses can take itself, and on request its corners, out of the model.
 */
#include "house/Segment.h"

#include <algorithm>

#include "house/Corner.h"
#include "house/IModHouseModel.h"
#include "house/Level.h"
#include "house/Surface.h"

namespace Quorvanta::House {

Segment::Segment(int32_t startId, int32_t endId, IModHouseModel* model, int32_t id)
    : start(startId), end(endId), UID(id), myModel(model) {
  // Both corners must already be in the model, since they are looked up here by id.
  getStartCorner()->addSegment(UID);
  getEndCorner()->addSegment(UID);
}

const std::vector<std::shared_ptr<Surface>>& Segment::getSurfaceConnections() {
  // An empty cache means not resolved yet. The returned list is the cache itself, which
  // addSurface, removeSurface and resetCorners clear, so a loop that may trigger them needs a
  // copy.
  if (tempSurfConnectors.empty()) {
    for (int32_t id : surfaceConnectors)
      tempSurfConnectors.push_back(myModel->getSurfaceByID(id));
  }
  return tempSurfConnectors;
}

void Segment::addSurface(int32_t id) {
  if (std::find(surfaceConnectors.begin(), surfaceConnectors.end(), id) == surfaceConnectors.end())
    surfaceConnectors.push_back(id);
  tempSurfConnectors.clear();
}

void Segment::removeSurface(int32_t id) {
  surfaceConnectors.erase(std::remove(surfaceConnectors.begin(), surfaceConnectors.end(), id),
                          surfaceConnectors.end());
  tempSurfConnectors.clear();
}

const std::shared_ptr<Corner>& Segment::getStartCorner() {
  if (!tempStart) tempStart = myModel->getCornerByID(start);
  return tempStart;
}

const std::shared_ptr<Corner>& Segment::getEndCorner() {
  if (!tempEnd) tempEnd = myModel->getCornerByID(end);
  return tempEnd;
}

const std::shared_ptr<Corner>& Segment::getOtherSide(const Corner& corner) {
  if (corner.UID == getStartCorner()->UID) return getEndCorner();
  return getStartCorner();
}

const std::shared_ptr<Corner>& Segment::getHighestCorner() {
  if (getStartCorner()->position.y > getEndCorner()->position.y) return getStartCorner();
  return getEndCorner();
}

float Segment::getLength() {
  // Looked up afresh on each call, so a cached corner that the model has since replaced is not
  // measured.
  tempStart = myModel->getCornerByID(start);
  tempEnd = myModel->getCornerByID(end);
  return engine::Vector3::Distance(tempStart->getWorldPosition(), tempEnd->getWorldPosition());
}

engine::Vector3 Segment::getCenter() {
  tempStart = myModel->getCornerByID(start);
  tempEnd = myModel->getCornerByID(end);
  return (tempStart->getWorldPosition() + tempEnd->getWorldPosition()) * 0.5f;
}

engine::Vector3 Segment::getVectorDirection() {
  return (getEndCorner()->position - getStartCorner()->position).normalized();
}

void Segment::resetCorners() {
  tempSurfConnectors.clear();
  tempStart = myModel->getCornerByID(start);
  tempEnd = myModel->getCornerByID(end);
}

void Segment::replaceCorner(Corner& toReplace, const std::shared_ptr<Corner>& newCorner,
                            bool keepOutsideLinks) {
  const auto bound = [&toReplace](int32_t id) {
    return std::find(toReplace.BoundConnections.begin(), toReplace.BoundConnections.end(), id) !=
           toReplace.BoundConnections.end();
  };
  if (start == toReplace.UID) {
    // The old corner is released while start still names it; then the cache is dropped so that
    // getStartCorner finds the new one. The caller must keep toReplace alive, since its bound list
    // is read after these steps.
    getStartCorner()->removeSegment(UID);
    start = newCorner->UID;
    tempStart.reset();
    getStartCorner()->addSegment(UID);
    // A binding between the old corner and the far end carries over to the new corner.
    if (bound(end)) BindPoints();
  } else if (end == toReplace.UID) {
    getEndCorner()->removeSegment(UID);
    end = newCorner->UID;
    tempEnd.reset();
    getEndCorner()->addSegment(UID);
    if (bound(start)) BindPoints();
  }
  if (keepOutsideLinks) {
    // Segments still listed at the old corner are recorded at the new one, but their own start and
    // end are not changed here.
    for (const auto& segment :
         std::vector<std::shared_ptr<Segment>>(toReplace.getSegmentConnections()))
      newCorner->addSegment(segment->UID);
  }
  resetCorners();
  if (IModHouseModel* model = myModel.get()) model->segmentChanged(*this);
}

void Segment::BindPoints() {
  getStartCorner()->addBoundCorner(end);
  getEndCorner()->addBoundCorner(start);
}

void Segment::reverseDirection() {
  std::swap(start, end);
  // After the ids swap, the cached corners still sit in the old order and must be resolved again.
  resetCorners();
  if (IModHouseModel* model = myModel.get()) model->segmentChanged(*this);
}

std::shared_ptr<Level> Segment::getLevel() const {
  if (LevelName.empty()) return nullptr;
  return myModel->getLevelList().at(LevelName);
}

void Segment::ResetToLevelHeight() {
  std::shared_ptr<Level> level = getLevel();
  if (!level) return;
  getStartCorner()->position.y = level->heightOffGround;
  myModel->cornerMoved(*getStartCorner());
  getEndCorner()->position.y = level->heightOffGround;
  myModel->cornerMoved(*getEndCorner());
}

namespace {

std::shared_ptr<Segment> FirstVertical(Corner& corner, const Segment& self) {
  for (const auto& segment : corner.getSegmentConnections()) {
    // An empty level name marks a vertical edge; the first one other than self is taken.
    if (segment.get() != &self && segment->LevelName.empty()) return segment;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<Segment> Segment::Duplicate() {
  std::shared_ptr<Corner> a =
      myModel->AddCorner(getStartCorner()->position, getStartCorner()->LevelName, false);
  std::shared_ptr<Corner> b =
      myModel->AddCorner(getEndCorner()->position, getEndCorner()->LevelName, false);
  std::shared_ptr<Segment> copy = myModel->AddSegment(*a, *b, LevelName);
  const auto& bound = getStartCorner()->BoundConnections;
  // BindPoints records a binding at both ends, so looking in the start corner's list is enough.
  if (std::find(bound.begin(), bound.end(), end) != bound.end()) copy->BindPoints();
  return copy;
}

std::shared_ptr<Segment> Segment::getUpstairsNeighbor() {
  // Relies on a vertical edge running upward, with its end corner at the top.
  return FirstVertical(*getEndCorner(), *this);
}

std::shared_ptr<Segment> Segment::getDownstairsNeighbor() {
  return FirstVertical(*getStartCorner(), *this);
}

bool Segment::removeIfNotInUse(bool removeCorners) {
  if (inUse()) return false;
  if (removeCorners) {
    // A corner already taken away with a neighbouring segment has nothing left to do.
    CornerSerDict& corners = myModel->getCornerList();
    for (int32_t id : {start, end}) {
      std::shared_ptr<Corner> corner;
      if (!corners.TryGetValue(id, corner)) continue;
      // A corner that is not removed must still forget this segment.
      if (!corner->removeIfNotInUse()) corner->removeSegment(UID);
    }
  }
  // The list may hold the last reference and members are touched below, so the caller must own
  // one, as Surface::Separate does through its copy of the old edges.
  myModel->getSegmentList().Remove(UID);
  // Out of the model nothing clears its caches, which could hold it in a cycle.
  tempStart.reset();
  tempEnd.reset();
  tempSurfConnectors.clear();
  return true;
}

}  // namespace Quorvanta::House
