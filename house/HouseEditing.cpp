// The operations of the house model that the builder edits it with.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseModel.h"
#include "house/HouseUtility.h"
#include "house/Level.h"
#include "house/Railing.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/WallItem.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

template <class List, class T>
void RemoveFirst(List& list, const T& value) {
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// `t` is not clamped here; the callers do that. From x 2 to x 6 with t = 0.25 the result is x 3.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// The id is checked before the floor is written to, so a refused floor keeps its old id and model.
bool HouseModel::AddFloor(const std::shared_ptr<Floor>& floor) {
  const int32_t id = getNextID();
  if (floorList.ContainsKey(id)) {
    engine::Log::Error("House \"" + name() + "\": floor id " + std::to_string(id) +
                           " is already taken; the floor is not added",
                       this);
    return false;
  }
  floor->UID = id;
  floor->myModel = engine::Ref<IModHouseModel>(this);
  floorList.Add(id, floor);
  return true;
}

bool HouseModel::SetCornerPosition(int32_t id, const Vector3& position) {
  std::shared_ptr<Corner> corner;
  if (!cornerList.TryGetValue(id, corner)) {
    engine::Log::Error("House \"" + name() + "\": there is no corner " + std::to_string(id), this);
    return false;
  }
  corner->position = position;
  cornerMoved(*corner);
  return true;
}

// The key is the name at this moment: changing `level->name` later does not move the entry, and
// `Face::getLevel` looks levels up by the key.
bool HouseModel::addLevel(const std::shared_ptr<Level>& level) {
  if (LevelList.ContainsKey(level->name)) {
    engine::Log::Error(
        "House \"" + name() + "\": a level named \"" + level->name + "\" is already there", this);
    return false;
  }
  LevelList.Add(level->name, level);
  return true;
}

void HouseModel::AddCutout(const std::shared_ptr<WallItem>& item) {
  item->UID = getNextID();
  myWallItems.push_back(item);
}

// Reuses a segment that already runs from start to end, in which case `levelName` is ignored.
// Direction counts: a segment from corner 7 to corner 4 does not satisfy a request for 4 to 7, so
// a new one is made.
std::shared_ptr<Segment> HouseModel::AddSegment(Corner& start, Corner& end,
                                                const std::string& levelName) {
  std::vector<std::shared_ptr<Segment>> from;
  index_.segmentsFrom(segmentList, cornerList, start.UID, from);
  for (const auto& segment : from) {
    if (segment->start == start.UID && segment->end == end.UID) return segment;
  }
  const int32_t id = getNextID();
  auto segment = std::make_shared<Segment>(start.UID, end.UID, this, id);
  segmentList.Add(id, segment);
  segment->LevelName = levelName;
  return segment;
}

// An id of 0 asks for a fresh one; any other is kept, as `SplitSurface` needs when it numbers the
// wall itself. The wall enters `surfaceList` last, after its id has been put on the segments it
// shares with walls above and below.
bool HouseModel::AddSurface(const std::shared_ptr<Surface>& surface) {
  if (surface->UID == 0) surface->UID = getNextID();
  if (surfaceList.ContainsKey(surface->UID)) {
    engine::Log::Error("House \"" + name() + "\": wall id " + std::to_string(surface->UID) +
                           " is already taken; the wall is not added",
                       this);
    return false;
  }
  surface->myModel = engine::Ref<IModHouseModel>(this);
  const std::shared_ptr<Segment>& top = surface->getTopSegment();
  const std::shared_ptr<Segment>& bottom = surface->getBottomSegment();
  // Only walls that list the segment as their bottom (top) can stand on (under) it.
  std::vector<std::shared_ptr<Surface>> walls;
  index_.wallsOn(surfaceList, top->UID, 1, walls);
  for (const auto& other : walls) {
    if (other->getBottomSegment() == top) top->addSurface(surface->UID);
  }
  index_.wallsOn(surfaceList, bottom->UID, 2, walls);
  for (const auto& other : walls) {
    if (other->getTopSegment() == bottom) bottom->addSurface(surface->UID);
  }
  surfaceList.Add(surface->UID, surface);
  return true;
}

bool HouseModel::AddSurfaceProperty(const std::shared_ptr<SurfaceProperty>& property) {
  property->myModel = engine::Ref<IModHouseModel>(this);
  const int32_t id = getNextID();
  if (propertyList.ContainsKey(id)) {
    engine::Log::Error("House \"" + name() + "\": property id " + std::to_string(id) +
                           " is already taken; the property is not added",
                       this);
    return false;
  }
  property->UID = id;
  propertyList.Add(id, property);
  return true;
}

// A getter that may write: an empty list first receives a base property, so callers can count on
// at least one entry. `AddSurfaceProperty` works on `propertyList` itself, which keeps this from
// recursing.
SurPropSerDictionary& HouseModel::getPropertyList() {
  if (propertyList.Count() == 0) {
    auto base = std::make_shared<SurfaceProperty>();
    base->InteriorMaterial = base->ExteriorMaterial = base->TopMaterial = base->SideCapMaterial =
        "BaseMaterial";
    AddSurfaceProperty(base);
  }
  return propertyList;
}

void HouseModel::AddNewMaterial(const WebPlatform::S3Texture& material) {
  textureList.push_back(material);
}

// The floor leaves the list first, so the scan below sees only the other floors. A corner goes
// only if no segment is connected to it and no remaining floor names it.
void HouseModel::DeleteFloor(const std::shared_ptr<Floor>& floor) {
  floorList.Remove(floor->UID);
  for (const auto& corner : std::vector<std::shared_ptr<Corner>>(floor->getCorners())) {
    if (!corner->segmentConnectors.empty()) continue;
    bool shared = false;
    for (const auto& [id, other] : floorList) {
      const auto& ids = other->cornerIDs;
      shared = shared || std::find(ids.begin(), ids.end(), corner->UID) != ids.end();
    }
    if (!shared) cornerList.Remove(corner->UID);
  }
}

void HouseModel::DeleteSurface(const std::shared_ptr<Surface>& given) {
  // Held here: the caller's pointer may be an entry of a list the deletion empties (a
  // segment's walls), which would free the wall half-way.
  const std::shared_ptr<Surface> surface = given;
  const std::vector<std::shared_ptr<Segment>> edges = surface->getEdges();
  // The wall is detached from all its edges before the first in-use check, so no edge is judged
  // while another still lists the wall.
  for (const auto& edge : edges)
    edge->removeSurface(surface->UID);
  for (const auto& edge : edges)
    edge->removeIfNotInUse(true);
  surfaceList.Remove(surface->UID);
  surface->tempEdges.clear();
  surface->tempCorners.clear();
  surface->myCutouts.clear();
}

void HouseModel::DeleteWallCutout(const std::shared_ptr<WallItem>& item) {
  RemoveFirst(myWallItems, item);
  for (const auto& [id, surface] : surfaceList) {
    RemoveFirst(surface->cutOutIndexs, item->UID);
    surface->resetWallItems();
  }
}

void HouseModel::DeleteRoof(const std::shared_ptr<Roof>& roof) {
  RemoveFirst(roofList, roof);
}

void HouseModel::DeleteStair(const std::shared_ptr<StairCase>& stair) {
  RemoveFirst(StairCases, stair);
}

void HouseModel::DeleteCutout(const std::shared_ptr<CustomCutout>& cutout) {
  // A copy, because the cutout's own corner list is emptied next. The ids are cleared before the
  // in-use checks, as the cutout is still in `CustomCutouts` then and must no longer name these
  // corners.
  const std::vector<std::shared_ptr<Corner>> corners = cutout->getCorners();
  cutout->cornerIDs.clear();
  cutout->tempCorners.clear();
  for (const auto& corner : corners)
    corner->removeIfNotInUse();
  RemoveFirst(CustomCutouts, cutout);
}

// Splits each wall of the stack in two. The old wall keeps its left, bottom and top edges and gets
// a new upright as its right edge; the added wall takes that upright, the leftover bottom and top,
// and the old right edge. Returns the upright of the first wall whose bottom edge is on the
// segment's level, or null if there is none.
std::shared_ptr<Segment> HouseModel::SplitSurface(Segment& segment, const Vector3& position) {
  std::vector<std::shared_ptr<Surface>> stack;
  // The stack is gathered before anything changes, because the loop after it adds walls to
  // `surfaceList`. When several walls use the segment, the last one visited supplies the stack.
  for (const auto& [id, surface] : surfaceList) {
    const auto& edges = surface->edges;
    if (std::find(edges.begin(), edges.end(), segment.UID) != edges.end())
      stack = surface->getVerticalNeightbors();
  }
  std::shared_ptr<Segment> result;
  for (const auto& wall : stack) {
    const std::shared_ptr<Segment> left = wall->Edge(0);
    const std::shared_ptr<Segment> bottom = wall->Edge(1);
    const std::shared_ptr<Segment> top = wall->Edge(2);
    const std::shared_ptr<Segment> right = wall->Edge(3);
    // One fraction serves both bottom and top, so a leaning wall divides in proportion. With t =
    // 0.25, bottom corners at x 0 and 4 and top corners at x 2 and 6, the new corners lie at x 1
    // and 3.
    const float t =
        std::clamp(HouseUtility::inverseLerp(left->getStartCorner()->position,
                                             right->getStartCorner()->position, position),
                   0.0f, 1.0f);
    std::shared_ptr<Corner> b =
        AddCorner(Lerp(left->getStartCorner()->position, right->getStartCorner()->position, t),
                  bottom->LevelName, true);
    std::shared_ptr<Corner> u =
        AddCorner(Lerp(left->getEndCorner()->position, right->getEndCorner()->position, t),
                  top->LevelName, true);
    std::shared_ptr<Segment> split = AddSegment(*b, *u, "");
    if (!result && segment.LevelName == bottom->LevelName) result = split;
    split->addSurface(wall->UID);
    split->BindPoints();

    std::shared_ptr<Corner> rightBottom = right->getStartCorner();
    std::shared_ptr<Corner> rightTop = right->getEndCorner();
    right->removeSurface(wall->UID);
    wall->edges[3] = split->UID;
    // The old end corner is found through the segment, so it must drop the segment before `end`
    // changes. Resetting `tempEnd` then keeps the old corner from being handed out again. The
    // bottom edge follows the same order.
    top->getEndCorner()->removeSegment(top->UID);
    top->end = u->UID;
    top->tempEnd.reset();
    u->addSegment(top->UID);
    segmentChanged(*top);
    bottom->getEndCorner()->removeSegment(bottom->UID);
    bottom->end = b->UID;
    bottom->tempEnd.reset();
    b->addSegment(bottom->UID);
    segmentChanged(*bottom);

    std::shared_ptr<Segment> top2 = AddSegment(*u, *rightTop, top->LevelName);
    std::shared_ptr<Segment> bottom2 = AddSegment(*b, *rightBottom, bottom->LevelName);
    auto added = std::make_shared<Surface>();
    added->UID = getNextID();
    added->myModel = engine::Ref<IModHouseModel>(this);
    // The order matters: left 0, bottom 1, top 2, right 3, the same indexes by which the loop
    // reads a wall's edges.
    for (const auto& edge : {split, bottom2, top2, right})
      added->addEdge(*edge);
    AddSurface(added);
    added->thickness = wall->thickness;
    added->resetProperty(wall->getProperty());
    added->resetEdges();
    wall->resetEdges();
  }
  return result;
}

void HouseModel::MergeSegments(const std::shared_ptr<Segment>& a, const std::shared_ptr<Segment>& b,
                               float mergePoint) {
  // The neighbours below are fetched before the upward walk, which relinks walls and could change
  // the answer. That walk merges a and b themselves, so the downward one starts a level lower.
  // Unused records are swept once, at the end.
  const std::shared_ptr<Segment> belowA = a->getDownstairsNeighbor();
  const std::shared_ptr<Segment> belowB = b->getDownstairsNeighbor();
  recurseMerge(a, b, mergePoint, true);
  if (belowA && belowB) recurseMerge(belowA, belowB, mergePoint, false);
  removeAllUnused();
}

void HouseModel::recurseMerge(const std::shared_ptr<Segment>& a, const std::shared_ptr<Segment>& b,
                              float mergePoint, bool upward) {
  // 0 leaves the first segment where it is and 1 moves it onto the second; values outside that
  // range are pulled in.
  const float k = std::clamp(mergePoint, 0.0f, 1.0f);
  // One pair per round, walking up (or down) the stack. Merging relinks B's walls to A's
  // corners, so two edges that met at a corner (the sides of merged floor-level edges) then
  // name each other as neighbours: a pair already merged ends the walk instead of looping.
  std::vector<std::shared_ptr<Segment>> merged;
  std::shared_ptr<Segment> first = a;
  std::shared_ptr<Segment> second = b;
  const auto seen = [&merged](const std::shared_ptr<Segment>& segment) {
    return std::find(merged.begin(), merged.end(), segment) != merged.end();
  };
  while (first && second && first != second && !seen(first) && !seen(second)) {
    // All four positions are copied before a corner moves, so a corner shared by both segments
    // cannot distort the later step. Ends at x 0 and 2 with k = 0.5 meet at x 1.
    const Vector3 aStart = first->getStartCorner()->position;
    const Vector3 aEnd = first->getEndCorner()->position;
    const Vector3 bStart = second->getStartCorner()->position;
    const Vector3 bEnd = second->getEndCorner()->position;
    first->getEndCorner()->setLocalPosition(Lerp(aEnd, bEnd, k));
    first->getStartCorner()->setLocalPosition(Lerp(aStart, bStart, k));
    // Walks a copy, because `removeSurface` alters the list being read.
    for (const auto& surface :
         std::vector<std::shared_ptr<Surface>>(second->getSurfaceConnections())) {
      first->addSurface(surface->UID);
      surface->replaceSegment(*second, first);
      second->removeSurface(surface->UID);
    }
    // The second segment's corner ids leave the floor outlines without a replacement.
    // `removePoint` also resets the floor, so its cached corners are resolved anew whether or not
    // a point went.
    for (const auto& [id, floor] : floorList) {
      floor->removePoint(*second->getStartCorner());
      floor->removePoint(*second->getEndCorner());
    }
    // Pushed as a pair, so odd indexes hold the seconds: with four entries the closing loop visits
    // 3, then 1.
    merged.push_back(first);
    merged.push_back(second);
    std::shared_ptr<Segment> nextA =
        upward ? first->getUpstairsNeighbor() : first->getDownstairsNeighbor();
    std::shared_ptr<Segment> nextB =
        upward ? second->getUpstairsNeighbor() : second->getDownstairsNeighbor();
    first = std::move(nextA);
    second = std::move(nextB);
  }
  // The merged-away segments go from the far end of the walk back to the first.
  for (size_t i = merged.size(); i >= 2; i -= 2)
    merged[i - 1]->removeIfNotInUse(true);
}

// Gives each wall on the segment a duplicate of its own, three walls getting three, and repeats
// that up and down the stack. The original is not deleted directly; `removeAllUnused` takes it
// once nothing uses it.
void HouseModel::UnmergeSegment(const std::shared_ptr<Segment>& segment) {
  for (const auto& wall : std::vector<std::shared_ptr<Surface>>(segment->getSurfaceConnections())) {
    std::shared_ptr<Segment> added = segment->Duplicate();
    wall->replaceSegment(*segment, added);
    RecurseUnMergeSurfaces(segment, added, wall, true);
    RecurseUnMergeSurfaces(segment, added, wall, false);
  }
  removeAllUnused();
}

void HouseModel::RecurseUnMergeSurfaces(std::shared_ptr<Segment> segment,
                                        std::shared_ptr<Segment> added,
                                        std::shared_ptr<Surface> surface, bool upward) {
  // One level per round; a stack can be no higher than the model has walls.
  for (size_t guard = 0; guard <= surfaceList.Count(); ++guard) {
    std::shared_ptr<Segment> next =
        upward ? segment->getUpstairsNeighbor() : segment->getDownstairsNeighbor();
    std::shared_ptr<Surface> wall =
        upward ? surface->getUpstairsNeightbor() : surface->getDownstairsNeightbor();
    if (!next || !wall) return;
    std::shared_ptr<Segment> copy = next->Duplicate();
    // Joins the copy to the previous copy: going up, its start becomes the earlier one's end;
    // going down, its end becomes the earlier one's start. Without this the new column would still
    // meet the original's corner.
    if (upward) {
      copy->replaceCorner(*copy->getStartCorner(), added->getEndCorner(), false);
    } else {
      copy->replaceCorner(*copy->getEndCorner(), added->getStartCorner(), false);
    }
    copy->BindPoints();
    wall->replaceSegment(*next, copy);
    // The walk continues from the original segment, on which the next neighbour is looked up,
    // while `added` carries the copy to join to.
    segment = next;
    added = copy;
    surface = wall;
  }
}

// Collects first and removes afterwards, because removal changes the dictionaries being walked.
// Segments go before corners, so that corners freed by a removed segment are found in the second
// pass.
void HouseModel::removeAllUnused() {
  std::vector<std::shared_ptr<Segment>> segments;
  for (const auto& [id, segment] : segmentList) {
    if (!segment->inUse()) segments.push_back(segment);
  }
  for (const auto& segment : segments)
    segment->removeIfNotInUse(true);
  std::vector<std::shared_ptr<Corner>> corners;
  for (const auto& [id, corner] : cornerList) {
    if (!corner->inUse()) corners.push_back(corner);
  }
  for (const auto& corner : corners)
    corner->removeIfNotInUse();
}

void HouseModel::clearEverything() {
  // Comes first, while the records can still be reached through their dictionaries.
  releaseCaches();
  index_.clear();
  myWallItems.clear();
  cornerList = {};
  segmentList = {};
  surfaceList = {};
  propertyList = {};
  floorList = {};
  StairCases.clear();
  roofList.clear();
  CustomCutouts.clear();
  houseJson.clear();
  // The scene objects are destroyed before the list is cleared, since the pointers to them come
  // from it; an empty entry or one without a parent is skipped.
  for (const auto& railing : railings) {
    if (railing && railing->parent) engine::Object::DestroyImmediate(railing->parent.get());
  }
  railings.clear();
}

}  // namespace Quorvanta::House
