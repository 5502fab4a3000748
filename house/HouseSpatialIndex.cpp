/*
 * Files corners and segments in a grid over x and z, and segments and walls under the ids they
 * refer to. A lookup takes in newly appended records, gathers candidate ids, drops those no longer
 * in the list, restores list order and files again what has changed. Each entry remembers the keys
 * it was filed under, so it can be removed after its record has changed. Corners and segments that
 * do not fit the grid wait in loose lists, which are added to the candidates of their kind. Height
 * plays no part in choosing cells.
 */
#include "house/HouseSpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "house/Corner.h"
#include "house/Segment.h"
#include "house/Surface.h"

namespace Quorvanta::House {

namespace {

// Cells one house unit wide on x and z: a power of two, so that a coordinate and the
// bounds of a reach around it fall into cells in the same order as the numbers.
constexpr float kCoordinateLimit = 1.0e8f;
// Wider lookups, and segments over more cells, are left to a scan of the lists.
constexpr int64_t kMostCells = 4096;
// A segment whose box covers 10 by 5 cells is filed in all 50; one of 10 by 10 would need 100 and
// goes to the loose list.
constexpr int64_t kMostSegmentCells = 64;

// Rounds down and not toward zero, so -0.5 falls in cell -1 and 0.5 in cell 0. The limit keeps the
// cast within `int32_t`, and NaN and infinity are refused before it.
bool CellOf(float v, int32_t& cell) {
  if (!std::isfinite(v) || std::fabs(v) >= kCoordinateLimit) return false;
  cell = static_cast<int32_t>(std::floor(v));
  return true;
}

// Puts x in the upper 32 bits and z in the lower. The step through `uint32_t` keeps the sign of a
// negative z out of x's half: x 1 and z -1 give 0x1FFFFFFFF.
int64_t Key(int32_t x, int32_t z) {
  return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

// Compares owners, not addresses. The weak reference keeps its control block alive, so a new
// record that reuses an id or even an address still counts as a different one.
template <class T>
bool Same(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& now) {
  return now && !kept.expired() && !kept.owner_before(now) && !now.owner_before(kept);
}

// Fills the gap with the last id, which changes the order; `InListOrder` sorts again later. One
// occurrence is removed, so an id must be filed once per key.
void Erase(std::vector<int32_t>& ids, int32_t id) {
  if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
    *it = ids.back();
    ids.pop_back();
  }
}

template <class Map>
void EraseFrom(Map& map, typename Map::key_type key, int32_t id) {
  auto found = map.find(key);
  if (found == map.end()) return;
  Erase(found->second, id);
  // Emptied keys are removed, so a record that keeps moving does not leave a trail of empty cells.
  if (found->second.empty()) map.erase(found);
}

// The cells of [v - reach, v + reach]; false when they are too many or not numbers.
bool Span(float v, float reach, int32_t& low, int32_t& high) {
  if (!std::isfinite(reach) || reach < 0.0f) return false;
  // Padded past the rounding of the bounds, so that no coordinate within the reach falls
  // into a cell outside them.
  const float padded = reach + 1e-3f + std::fabs(v) * 1e-5f;
  // For v 10 and reach 1 the padded bounds are about 8.9989 and 11.0011, which gives cells 8 to
  // 11.
  if (!CellOf(v - padded, low) || !CellOf(v + padded, high)) return false;
  return static_cast<int64_t>(high) - low < kMostCells;
}

// Ids that name a live record of the list, each once, in the list's order.
template <class Dict, class Record>
void InListOrder(const Dict& dict, std::vector<int32_t>& ids,
                 std::vector<std::shared_ptr<Record>>& out) {
  // An id can arrive several times, from each cell a segment covers or from both the column and
  // the row of a corner.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const auto& map = dict.entries();
  std::vector<std::pair<std::ptrdiff_t, std::shared_ptr<Record>>> found;
  found.reserve(ids.size());
  for (int32_t id : ids) {
    // The distance from the front of the list serves as the sort key. If the list holds 7 before
    // 3, the ids are looked up as 3, 7 and handed out as 7, 3.
    auto it = map.find(id);
    if (it != map.end() && it->second) found.emplace_back(it - map.begin(), it->second);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  for (auto& [order, record] : found)
    out.push_back(std::move(record));
}

// New records are appended to a list: walk back from its end to the last one indexed.
template <class Dict, class Entries, class Put>
void SyncTail(const Dict& dict, const Entries& entries, Put put) {
  // Stops at the first record from the end that is already indexed. With 1 to 3 indexed in a list
  // of 1 to 5, it steps back over 5 and 4, then files 4 and 5 in that order. A null record is
  // stepped over and not filed.
  const auto& map = dict.entries();
  size_t from = map.size();
  while (from > 0) {
    const auto& [id, record] = *(map.begin() + static_cast<std::ptrdiff_t>(from - 1));
    auto known = entries.find(id);
    if (known != entries.end() && Same(known->second.record, record)) break;
    --from;
  }
  for (size_t i = from; i < map.size(); ++i) {
    const auto& record = (map.begin() + static_cast<std::ptrdiff_t>(i))->second;
    if (record) put(record);
  }
}

// On failure `at` keeps what it held.
bool CornerPosition(const CornerSerDict& corners, int32_t id, engine::Vector3& at) {
  std::shared_ptr<Corner> corner;
  if (!corners.TryGetValue(id, corner) || !corner) return false;
  at = corner->position;
  return true;
}

}  // namespace

// Entries and their cells must be emptied together: an entry left in `corners_` would count as
// already indexed, and its corner would then be missing from the grid.
void HouseSpatialIndex::clear() {
  corners_.clear();
  cornerCells_.clear();
  cornerColumns_.clear();
  cornerRows_.clear();
  looseCorners_.clear();
  segments_.clear();
  segmentCells_.clear();
  looseSegments_.clear();
  segmentsByStart_.clear();
  segmentsByCorner_.clear();
  walls_.clear();
  wallsByBottom_.clear();
  wallsByTop_.clear();
}

// Corners.

void HouseSpatialIndex::syncCorners(const CornerSerDict& corners) {
  SyncTail(corners, corners_, [this](const std::shared_ptr<Corner>& c) { putCorner(c); });
}

// Serves new and moved corners alike: the old filing goes first, so the id is never in two cells.
void HouseSpatialIndex::putCorner(const std::shared_ptr<Corner>& corner) {
  dropCorner(corner->UID);
  CornerEntry entry;
  entry.record = corner;
  entry.placed = CellOf(corner->position.x, entry.x) && CellOf(corner->position.z, entry.z);
  if (entry.placed) {
    cornerCells_[Key(entry.x, entry.z)].push_back(corner->UID);
    cornerColumns_[entry.x].push_back(corner->UID);
    cornerRows_[entry.z].push_back(corner->UID);
  } else {
    looseCorners_.push_back(corner->UID);
  }
  corners_[corner->UID] = std::move(entry);
}

// Uses the cells noted in the entry, since the corner's position may have changed after it was
// filed.
void HouseSpatialIndex::dropCorner(int32_t id) {
  auto found = corners_.find(id);
  if (found == corners_.end()) return;
  const CornerEntry& entry = found->second;
  if (entry.placed) {
    EraseFrom(cornerCells_, Key(entry.x, entry.z), id);
    EraseFrom(cornerColumns_, entry.x, id);
    EraseFrom(cornerRows_, entry.z, id);
  } else {
    Erase(looseCorners_, id);
  }
  // Comes last because `entry` refers into this map.
  corners_.erase(found);
}

void HouseSpatialIndex::liveCorners(const CornerSerDict& corners, std::vector<int32_t>& ids,
                                    std::vector<std::shared_ptr<Corner>>& out) {
  // Loose corners have no cell to be found by, so they join each corner lookup whatever its reach.
  ids.insert(ids.end(), looseCorners_.begin(), looseCorners_.end());
  InListOrder(corners, ids, out);
  // A corner moved without a word is put where it lies now; it is still a candidate.
  for (const auto& corner : out) {
    auto entry = corners_.find(corner->UID);
    int32_t x = 0, z = 0;
    const bool placed = CellOf(corner->position.x, x) && CellOf(corner->position.z, z);
    // The noted cells are compared only for a placed corner; for a loose one they mean nothing.
    // Moves within the same cell need no new filing.
    if (entry == corners_.end() || !Same(entry->second.record, corner) ||
        entry->second.placed != placed ||
        (placed && (entry->second.x != x || entry->second.z != z)))
      putCorner(corner);
  }
}

bool HouseSpatialIndex::cornersNear(const CornerSerDict& corners, const engine::Vector3& point,
                                    float reach, std::vector<std::shared_ptr<Corner>>& out) {
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (!Span(point.x, reach, x0, x1) || !Span(point.z, reach, z0, z1)) return false;
  // Each side may pass `Span` and the area still be too large: 64 by 64 cells makes 4096 and is
  // read, 100 by 100 is not. On false `out` is left as it was.
  if ((static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1) > kMostCells)
    return false;
  syncCorners(corners);
  std::vector<int32_t> ids;
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t z = z0; z <= z1; ++z) {
      auto cell = cornerCells_.find(Key(x, z));
      if (cell != cornerCells_.end())
        ids.insert(ids.end(), cell->second.begin(), cell->second.end());
    }
  }
  liveCorners(corners, ids, out);
  return true;
}

// Reads whole columns and rows, so the cost is the sum of the sides and no area test is needed:
// 100 by 100 cells take 200 map lookups. A corner found both ways is given once.
bool HouseSpatialIndex::cornersInLine(const CornerSerDict& corners, const engine::Vector3& point,
                                      float reach, std::vector<std::shared_ptr<Corner>>& out) {
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (!Span(point.x, reach, x0, x1) || !Span(point.z, reach, z0, z1)) return false;
  syncCorners(corners);
  std::vector<int32_t> ids;
  for (int32_t x = x0; x <= x1; ++x) {
    auto column = cornerColumns_.find(x);
    if (column != cornerColumns_.end())
      ids.insert(ids.end(), column->second.begin(), column->second.end());
  }
  for (int32_t z = z0; z <= z1; ++z) {
    auto row = cornerRows_.find(z);
    if (row != cornerRows_.end()) ids.insert(ids.end(), row->second.begin(), row->second.end());
  }
  liveCorners(corners, ids, out);
  return true;
}

// Segments.

void HouseSpatialIndex::syncSegments(const SegmentSerDict& segments, const CornerSerDict& corners) {
  SyncTail(segments, segments_,
           [this, &corners](const std::shared_ptr<Segment>& s) { putSegment(s, corners); });
}

void HouseSpatialIndex::putSegment(const std::shared_ptr<Segment>& segment,
                                   const CornerSerDict& corners) {
  dropSegment(segment->UID);
  SegmentEntry entry;
  entry.record = segment;
  entry.start = segment->start;
  entry.end = segment->end;
  const bool known =
      CornerPosition(corners, entry.start, entry.a) && CornerPosition(corners, entry.end, entry.b);
  // Files the box around both ends, not the line itself, so a slanted segment is also in cells it
  // does not cross. From (0.5, 0.5) to (3.2, 2.1) that is x cells 0 to 3 and z cells 0 to 2,
  // twelve in all. A missing corner makes the segment loose.
  entry.placed = known && CellOf(std::min(entry.a.x, entry.b.x), entry.x0) &&
                 CellOf(std::max(entry.a.x, entry.b.x), entry.x1) &&
                 CellOf(std::min(entry.a.z, entry.b.z), entry.z0) &&
                 CellOf(std::max(entry.a.z, entry.b.z), entry.z1) &&
                 (static_cast<int64_t>(entry.x1) - entry.x0 + 1) *
                         (static_cast<int64_t>(entry.z1) - entry.z0 + 1) <=
                     kMostSegmentCells;
  const int32_t id = segment->UID;
  if (entry.placed) {
    for (int32_t x = entry.x0; x <= entry.x1; ++x) {
      for (int32_t z = entry.z0; z <= entry.z1; ++z)
        segmentCells_[Key(x, z)].push_back(id);
    }
  } else {
    looseSegments_.push_back(id);
  }
  // Done for loose segments too, so that lookups by corner id can find them.
  segmentsByStart_[entry.start].push_back(id);
  segmentsByCorner_[entry.start].push_back(id);
  // A segment that starts and ends at the same corner is filed there once; `dropSegment` makes the
  // same test.
  if (entry.end != entry.start) segmentsByCorner_[entry.end].push_back(id);
  segments_[id] = std::move(entry);
}

// Undoes `putSegment` step by step from the noted box and corner ids, so a change to what one
// files must be made in the other.
void HouseSpatialIndex::dropSegment(int32_t id) {
  auto found = segments_.find(id);
  if (found == segments_.end()) return;
  const SegmentEntry& entry = found->second;
  if (entry.placed) {
    for (int32_t x = entry.x0; x <= entry.x1; ++x) {
      for (int32_t z = entry.z0; z <= entry.z1; ++z)
        EraseFrom(segmentCells_, Key(x, z), id);
    }
  } else {
    Erase(looseSegments_, id);
  }
  EraseFrom(segmentsByStart_, entry.start, id);
  EraseFrom(segmentsByCorner_, entry.start, id);
  if (entry.end != entry.start) EraseFrom(segmentsByCorner_, entry.end, id);
  segments_.erase(found);
}

void HouseSpatialIndex::liveSegments(const SegmentSerDict& segments, const CornerSerDict& corners,
                                     std::vector<int32_t>& ids,
                                     std::vector<std::shared_ptr<Segment>>& out) {
  ids.insert(ids.end(), looseSegments_.begin(), looseSegments_.end());
  InListOrder(segments, ids, out);
  for (const auto& segment : out) {
    // A segment stores corner ids, not positions, so its box goes stale when a corner moves. Its
    // ends are read anew here and compared with those it was filed with. While a corner is
    // missing, it is filed again each time it is met.
    auto entry = segments_.find(segment->UID);
    engine::Vector3 a, b;
    const bool known =
        CornerPosition(corners, segment->start, a) && CornerPosition(corners, segment->end, b);
    if (entry == segments_.end() || !Same(entry->second.record, segment) ||
        entry->second.start != segment->start || entry->second.end != segment->end || !known ||
        entry->second.a != a || entry->second.b != b)
      putSegment(segment, corners);
  }
}

bool HouseSpatialIndex::segmentsNear(const SegmentSerDict& segments, const CornerSerDict& corners,
                                     const engine::Vector3& point, float reach,
                                     std::vector<std::shared_ptr<Segment>>& out) {
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (!Span(point.x, reach, x0, x1) || !Span(point.z, reach, z0, z1)) return false;
  if ((static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1) > kMostCells)
    return false;
  syncCorners(corners);
  syncSegments(segments, corners);
  std::vector<int32_t> ids;
  // A long segment turns up in several of these cells; the repeats are removed in `liveSegments`.
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t z = z0; z <= z1; ++z) {
      auto cell = segmentCells_.find(Key(x, z));
      if (cell != segmentCells_.end())
        ids.insert(ids.end(), cell->second.begin(), cell->second.end());
    }
  }
  liveSegments(segments, corners, ids, out);
  return true;
}

void HouseSpatialIndex::segmentsFrom(const SegmentSerDict& segments, const CornerSerDict& corners,
                                     int32_t start, std::vector<std::shared_ptr<Segment>>& out) {
  syncSegments(segments, corners);
  std::vector<int32_t> ids;
  // A copy, because the call below adds to the ids and may refile segments in this same map. Loose
  // segments are added whatever their start, so the caller still has to test it.
  if (auto found = segmentsByStart_.find(start); found != segmentsByStart_.end())
    ids = found->second;
  liveSegments(segments, corners, ids, out);
}

void HouseSpatialIndex::segmentChanged(const SegmentSerDict& segments, const CornerSerDict& corners,
                                       const Segment& segment) {
  std::shared_ptr<Segment> record;
  // A segment that is not the list's own record for that id, such as a copy, is ignored.
  if (segments.TryGetValue(segment.UID, record) && record.get() == &segment)
    putSegment(record, corners);
}

void HouseSpatialIndex::cornerMoved(const CornerSerDict& corners, const SegmentSerDict& segments,
                                    const Corner& corner) {
  std::shared_ptr<Corner> record;
  if (!corners.TryGetValue(corner.UID, record) || record.get() != &corner) return;
  // Segments appended since the last lookup must be taken in first, or they would be missing from
  // `segmentsByCorner_` below.
  syncSegments(segments, corners);
  putCorner(record);
  auto attached = segmentsByCorner_.find(corner.UID);
  if (attached == segmentsByCorner_.end()) return;
  // Works on a copy: `putSegment` takes the id out of this vector and adds it back, and with a
  // single segment the map entry itself is erased in between.
  for (int32_t id : std::vector<int32_t>(attached->second)) {
    std::shared_ptr<Segment> segment;
    if (segments.TryGetValue(id, segment) && segment) putSegment(segment, corners);
  }
}

// Walls.

void HouseSpatialIndex::syncWalls(const SurfaceSerDict& walls) {
  SyncTail(walls, walls_, [this](const std::shared_ptr<Surface>& w) { putWall(w); });
}

void HouseSpatialIndex::putWall(const std::shared_ptr<Surface>& wall) {
  dropWall(wall->UID);
  WallEntry entry;
  entry.record = wall;
  // A wall with too few edges is filed under 0 for the one it lacks. `wallsOn` uses the same
  // fallback, or such a wall would look changed at each lookup.
  entry.bottom = wall->edges.size() > 1 ? wall->edges[1] : 0;
  entry.top = wall->edges.size() > 2 ? wall->edges[2] : 0;
  wallsByBottom_[entry.bottom].push_back(wall->UID);
  wallsByTop_[entry.top].push_back(wall->UID);
  walls_[wall->UID] = std::move(entry);
}

void HouseSpatialIndex::dropWall(int32_t id) {
  auto found = walls_.find(id);
  if (found == walls_.end()) return;
  EraseFrom(wallsByBottom_, found->second.bottom, id);
  EraseFrom(wallsByTop_, found->second.top, id);
  walls_.erase(found);
}

void HouseSpatialIndex::wallsOn(const SurfaceSerDict& walls, int32_t segment, int edge,
                                std::vector<std::shared_ptr<Surface>>& out) {
  syncWalls(walls);
  // Any edge other than 1 reads the tops.
  auto& by = edge == 1 ? wallsByBottom_ : wallsByTop_;
  std::vector<int32_t> ids;
  if (auto found = by.find(segment); found != by.end()) ids = found->second;
  InListOrder(walls, ids, out);
  // A wall whose edges changed unannounced is still given this time, then filed under its present
  // ones. The caller's own test has to rule it out.
  for (const auto& wall : out) {
    auto entry = walls_.find(wall->UID);
    const int32_t bottom = wall->edges.size() > 1 ? wall->edges[1] : 0;
    const int32_t top = wall->edges.size() > 2 ? wall->edges[2] : 0;
    if (entry == walls_.end() || !Same(entry->second.record, wall) ||
        entry->second.bottom != bottom || entry->second.top != top)
      putWall(wall);
  }
}

// Needed when a wall's edges change: a lookup by the new segment id would not meet a wall still
// filed under the old one.
void HouseSpatialIndex::surfaceChanged(const SurfaceSerDict& walls, const Surface& wall) {
  std::shared_ptr<Surface> record;
  if (walls.TryGetValue(wall.UID, record) && record.get() == &wall) putWall(record);
}

}  // namespace Quorvanta::House
