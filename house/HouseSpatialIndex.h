#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/HouseDictionaries.h"

namespace Quorvanta::House {

// Where the house's corners, segments and walls are, so that the builder's lookups read
// the few records near a point instead of every record of the house.
//
// The index follows the record lists on its own: records appended to a list are taken in
// at the next lookup, records gone from a list are skipped when met, and a record met
// where it no longer lies is put where it lies now. What it cannot see is a corner moving
// into the reach of a lookup, or a segment or wall given other records: the model tells it
// (`cornerMoved`, `segmentChanged`, `surfaceChanged`).
//
// Each lookup gives a superset of the records that can answer it, in the order of their
// list, so that a caller that then tests them as its scan of the whole list did picks the
// same record.
class HouseSpatialIndex {
 public:
  HouseSpatialIndex() = default;
  // A copy belongs to another model: it starts empty and fills at its first lookup.
  HouseSpatialIndex(const HouseSpatialIndex&) {}
  HouseSpatialIndex& operator=(const HouseSpatialIndex&) {
    clear();
    return *this;
  }

  void clear();

  // Corners whose x and z lie within `reach` of the point's. False (nothing given) when
  // the reach is too wide for the grid; the caller scans then.
  bool cornersNear(const CornerSerDict& corners, const engine::Vector3& point, float reach,
                   std::vector<std::shared_ptr<Corner>>& out);
  // Corners whose x lies within `reach` of the point's x, or whose z of its z.
  bool cornersInLine(const CornerSerDict& corners, const engine::Vector3& point, float reach,
                     std::vector<std::shared_ptr<Corner>>& out);
  // Segments whose box on x and z comes within `reach` of the point.
  bool segmentsNear(const SegmentSerDict& segments, const CornerSerDict& corners,
                    const engine::Vector3& point, float reach,
                    std::vector<std::shared_ptr<Segment>>& out);
  // Segments whose start corner has the id.
  void segmentsFrom(const SegmentSerDict& segments, const CornerSerDict& corners, int32_t start,
                    std::vector<std::shared_ptr<Segment>>& out);
  // Walls whose bottom (edge 1) or top (edge 2) segment has the id.
  void wallsOn(const SurfaceSerDict& walls, int32_t segment, int edge,
               std::vector<std::shared_ptr<Surface>>& out);

  void cornerMoved(const CornerSerDict& corners, const SegmentSerDict& segments,
                   const Corner& corner);
  void segmentChanged(const SegmentSerDict& segments, const CornerSerDict& corners,
                      const Segment& segment);
  void surfaceChanged(const SurfaceSerDict& walls, const Surface& wall);

 private:
  using Cell = int64_t;
  struct CornerEntry {
    std::weak_ptr<Corner> record;
    bool placed = false;  // in the grid; else among the corners every lookup reads
    int32_t x = 0, z = 0;
  };
  struct SegmentEntry {
    std::weak_ptr<Segment> record;
    int32_t start = 0, end = 0;
    engine::Vector3 a, b;
    bool placed = false;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  };
  struct WallEntry {
    std::weak_ptr<Surface> record;
    int32_t bottom = 0, top = 0;
  };

  void syncCorners(const CornerSerDict& corners);
  void syncSegments(const SegmentSerDict& segments, const CornerSerDict& corners);
  void syncWalls(const SurfaceSerDict& walls);
  void putCorner(const std::shared_ptr<Corner>& corner);
  void dropCorner(int32_t id);
  void putSegment(const std::shared_ptr<Segment>& segment, const CornerSerDict& corners);
  void dropSegment(int32_t id);
  void putWall(const std::shared_ptr<Surface>& wall);
  void dropWall(int32_t id);
  // The live corners among the ids, re-placed where they moved, in list order.
  void liveCorners(const CornerSerDict& corners, std::vector<int32_t>& ids,
                   std::vector<std::shared_ptr<Corner>>& out);
  void liveSegments(const SegmentSerDict& segments, const CornerSerDict& corners,
                    std::vector<int32_t>& ids, std::vector<std::shared_ptr<Segment>>& out);

  std::unordered_map<int32_t, CornerEntry> corners_;
  std::unordered_map<Cell, std::vector<int32_t>> cornerCells_;
  std::unordered_map<int32_t, std::vector<int32_t>> cornerColumns_;  // by x cell
  std::unordered_map<int32_t, std::vector<int32_t>> cornerRows_;     // by z cell
  std::vector<int32_t> looseCorners_;

  std::unordered_map<int32_t, SegmentEntry> segments_;
  std::unordered_map<Cell, std::vector<int32_t>> segmentCells_;
  std::vector<int32_t> looseSegments_;
  std::unordered_map<int32_t, std::vector<int32_t>> segmentsByStart_;
  std::unordered_map<int32_t, std::vector<int32_t>> segmentsByCorner_;

  std::unordered_map<int32_t, WallEntry> walls_;
  std::unordered_map<int32_t, std::vector<int32_t>> wallsByBottom_;
  std::unordered_map<int32_t, std::vector<int32_t>> wallsByTop_;
};

}  // namespace Quorvanta::House
