/*
 * Ties a wall to four segments, held by id in the fixed order left, bottom, top, right, and
 * derives its corners, height, normal and neighbours from them. The geometry relies on verticals
 * running upward and horizontals running left to right. Segments, corners and wall items are
 * cached as pointers, so a change of ids must be followed by clearing them, for which resetEdges
 * is the full form. Stacked walls share a segment, which is how neighbours are found and why
 * detaching a wall needs new segments.
 */
#include "house/Surface.h"

#include <algorithm>
#include <stdexcept>

#include "house/Arch.h"
#include "house/Corner.h"
#include "house/IModHouseModel.h"
#include "house/Segment.h"
#include "house/WallItem.h"

namespace Quorvanta::House {

const std::vector<std::shared_ptr<Segment>>& Surface::getEdges() {
  // Only four or more edges count as cached; a wall still being built is resolved anew on each
  // call. The local list keeps a failed lookup from leaving the cache half filled.
  if (tempEdges.size() > 3) return tempEdges;
  std::vector<std::shared_ptr<Segment>> resolved;
  resolved.reserve(edges.size());
  for (int32_t id : edges)
    resolved.push_back(myModel->getSegmentByID(id));
  tempEdges = std::move(resolved);
  return tempEdges;
}

const std::shared_ptr<Segment>& Surface::Edge(size_t index) {
  const auto& all = getEdges();
  if (all.size() < 4) {
    throw std::out_of_range("wall " + std::to_string(UID) + " has " + std::to_string(all.size()) +
                            " edges, not four");
  }
  return all[index];
}

const std::vector<std::shared_ptr<Corner>>& Surface::getCorners() {
  if (!tempCorners.empty()) return tempCorners;
  // The two verticals supply all four corners, the bottom ones from their starts and the top ones
  // from their ends. The result stays cached until resetEdges clears it.
  std::vector<std::shared_ptr<Corner>> corners{Edge(0)->getStartCorner(), Edge(3)->getStartCorner(),
                                               Edge(0)->getEndCorner(), Edge(3)->getEndCorner()};
  tempCorners = std::move(corners);
  return tempCorners;
}

void Surface::addEdge(int32_t id) {
  // Position gives an edge its role, so a new wall must add left, bottom, top and right in that
  // order.
  edges.push_back(id);
  myModel->getSegmentByID(id)->addSurface(UID);
  tempEdges.clear();
  myModel->surfaceChanged(*this);
}

void Surface::addEdge(const Segment& segment) {
  addEdge(segment.UID);
}

void Surface::removeSegment(int32_t id) {
  auto found = std::find(edges.begin(), edges.end(), id);
  // Later edges move down one place: taking out the bottom leaves the top at index 1, and Edge
  // throws until there are four again.
  if (found != edges.end()) edges.erase(found);
  myModel->getSegmentByID(id)->removeSurface(UID);
  tempEdges.clear();
  myModel->surfaceChanged(*this);
}

void Surface::removeSegment(const Segment& segment) {
  removeSegment(segment.UID);
}

void Surface::resetEdges() {
  // The cached segments resolve their corners again before the wall rebuilds its own list, and
  // wall items come last so that they are handed an updated wall. The copies keep both loops
  // steady should a callee alter the caches.
  for (const auto& segment : std::vector<std::shared_ptr<Segment>>(tempEdges))
    segment->resetCorners();
  tempEdges.clear();
  getEdges();
  tempCorners.clear();
  tempProperty.reset();
  for (const auto& item : std::vector<std::shared_ptr<WallItem>>(getCutOuts()))
    item->setSurface(*this);
}

const std::vector<std::shared_ptr<WallItem>>& Surface::getCutOuts() {
  // Ids without an item are skipped, so three ids with one dead give two entries and a rebuild on
  // every call until resetWallItems drops the dead id.
  if (myCutouts.size() < cutOutIndexs.size()) {
    myCutouts.clear();
    for (int32_t id : cutOutIndexs) {
      if (auto item = myModel->getWallItemByID(id)) myCutouts.push_back(std::move(item));
    }
  }
  return myCutouts;
}

void Surface::resetWallItems() {
  myCutouts.clear();
  IModHouseModel* model = myModel.get();
  cutOutIndexs.erase(std::remove_if(cutOutIndexs.begin(), cutOutIndexs.end(),
                                    [model](int32_t id) { return !model->getWallItemByID(id); }),
                     cutOutIndexs.end());
}

void Surface::refreshCutouts() {
  for (const auto& item : std::vector<std::shared_ptr<WallItem>>(getCutOuts()))
    item->refresh();
}

std::shared_ptr<Arch> Surface::newArch() {
  auto arch = std::make_shared<Arch>();
  myArches.push_back(arch);
  return arch;
}

std::shared_ptr<Arch> Surface::DuplicateArch(const Arch& arch) {
  auto copy = std::make_shared<Arch>();
  copy->CurveStartHeight = arch.CurveStartHeight;
  copy->Height = arch.Height;
  copy->LerpPosition = arch.LerpPosition;
  copy->SegmentCount = arch.SegmentCount;
  copy->Width = arch.Width;
  myArches.push_back(copy);
  return copy;
}

float Surface::getHeight(float t) {
  Segment& left = *Edge(0);
  Segment& right = *Edge(3);
  // Linear from the left height at t = 0 to the right one at t = 1: heights 2 and 4 with t = 0.25
  // give 2.5.
  return (1.0f - t) * (left.getEndCorner()->position.y - left.getStartCorner()->position.y) +
         t * (right.getEndCorner()->position.y - right.getStartCorner()->position.y);
}

engine::Vector3 Surface::getMiddlePoint() {
  return (Edge(0)->getStartCorner()->position + Edge(1)->getEndCorner()->position +
          Edge(2)->getStartCorner()->position + Edge(3)->getEndCorner()->position) /
         4.0f;
}

engine::Vector3 Surface::getNormal() {
  const auto& c = getCorners();
  return engine::Vector3::Cross(c[1]->position - c[0]->position, c[2]->position - c[0]->position)
      .normalized();
}

void Surface::reverseNormal() {
  // Turning the horizontals and swapping the verticals exchanges left and right, so the cross
  // product changes sign while the edge directions keep their meaning.
  getBottomSegment()->reverseDirection();
  getTopSegment()->reverseDirection();
  std::swap(edges[0], edges[3]);
  resetEdges();
}

namespace {

std::shared_ptr<Surface> OtherSurface(Segment* segment, const Surface& self) {
  if (segment == nullptr) return nullptr;
  for (const auto& surface : segment->getSurfaceConnections()) {
    if (surface->UID != self.UID) return surface;
  }
  return nullptr;
}

}  // namespace

std::vector<std::shared_ptr<Surface>> Surface::getVerticalNeightbors() {
  std::vector<std::shared_ptr<Surface>> stack{shared_from_this()};
  // A stack never holds more walls than the model; this bounds a loop of shared segments.
  const size_t limit = myModel->getSurfaceList().Count() + 1;
  for (int direction = 0; direction < 2; ++direction) {
    std::shared_ptr<Surface> current = shared_from_this();
    while (stack.size() <= limit) {
      Segment* next =
          direction == 0 ? current->getTopSegment().get() : current->getBottomSegment().get();
      // With fewer than two walls on the shared edge, the stack ends here.
      if (next == nullptr || next->surfaceConnectors.size() < 2) break;
      std::shared_ptr<Surface> other = OtherSurface(next, *current);
      if (!other) break;
      stack.push_back(other);
      current = other;
    }
  }
  return stack;
}

std::shared_ptr<Surface> Surface::getUpstairsNeightbor() {
  return OtherSurface(getTopSegment().get(), *this);
}

std::shared_ptr<Surface> Surface::getDownstairsNeightbor() {
  return OtherSurface(getBottomSegment().get(), *this);
}

void Surface::Separate() {
  const std::shared_ptr<Segment> left = Edge(0)->Duplicate();
  const std::shared_ptr<Segment> right = Edge(3)->Duplicate();
  const std::shared_ptr<Segment> bottom =
      myModel->AddSegment(*left->getStartCorner(), *right->getStartCorner(), Edge(1)->LevelName);
  const std::shared_ptr<Segment> top =
      myModel->AddSegment(*left->getEndCorner(), *right->getEndCorner(), Edge(2)->LevelName);
  // A copy, because resetEdges empties the cache while the old segments are still needed below.
  const std::vector<std::shared_ptr<Segment>> old = getEdges();
  edges = {left->UID, bottom->UID, top->UID, right->UID};
  resetEdges();
  myModel->surfaceChanged(*this);
  for (const auto& edge : {left, bottom, top, right})
    edge->addSurface(UID);
  for (const auto& edge : old) {
    edge->removeSurface(UID);
    // An old edge stays in the model only if another wall still uses it, and then its corners are
    // refreshed.
    if (!edge->removeIfNotInUse(true)) edge->resetCorners();
  }
}

void Surface::replaceSegment(Segment& old, const std::shared_ptr<Segment>& replacement) {
  getEdges();
  // One past the last index stands for not found, so the second loop then skips no edge.
  size_t replaced = tempEdges.size();
  for (size_t i = 0; i < edges.size() && i < tempEdges.size(); ++i) {
    if (edges[i] == old.UID) {
      edges[i] = replacement->UID;
      tempEdges[i] = replacement;
      replacement->addSurface(UID);
      replaced = i;
      break;
    }
  }
  for (size_t i = 0; i < tempEdges.size(); ++i) {
    if (i == replaced) continue;
    std::shared_ptr<Segment> e = tempEdges[i];
    // The corners are held here: replaceCorner drops the segment's own cache of them.
    std::shared_ptr<Corner> from = e->getStartCorner();
    std::shared_ptr<Corner> to = e->getEndCorner();
    // Edges that met the old segment follow to the matching end of the new one. If old ran from
    // corner 1 to 2 and the replacement runs from 5 to 6, a left vertical from 1 to 3 becomes 5 to
    // 3 and a right one from 2 to 4 becomes 6 to 4, while a top from 3 to 4 stays.
    if (e->start == old.start) {
      e->replaceCorner(*from, replacement->getStartCorner(), false);
    } else if (e->end == old.start) {
      e->replaceCorner(*to, replacement->getStartCorner(), false);
    } else if (e->start == old.end) {
      e->replaceCorner(*from, replacement->getEndCorner(), false);
    } else if (e->end == old.end) {
      e->replaceCorner(*to, replacement->getEndCorner(), false);
    }
  }
  resetEdges();
  old.removeSurface(UID);
  myModel->surfaceChanged(*this);
}

}  // namespace Quorvanta::House
