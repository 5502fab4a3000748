#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class Corner;
class IModHouseModel;
class Level;
class Surface;

// A straight edge between two corners: the bottom and top edges of walls carry their
// level's name, the vertical edges of walls none.
class Segment {
 public:
  Segment() = default;
  // Resolves both corners through the model and records the segment at both.
  Segment(int32_t startId, int32_t endId, IModHouseModel* model, int32_t id);

  int32_t start = 0;
  int32_t end = 0;
  int32_t UID = 0;
  std::string LevelName;
  // Walls using this segment, without duplicates.
  std::vector<int32_t> surfaceConnectors;

  engine::Ref<IModHouseModel> myModel;
  // Never stored.
  std::shared_ptr<Corner> tempStart;
  std::shared_ptr<Corner> tempEnd;
  std::vector<std::shared_ptr<Surface>> tempSurfConnectors;

  const std::vector<std::shared_ptr<Surface>>& getSurfaceConnections();
  void addSurface(int32_t id);
  void removeSurface(int32_t id);
  const std::shared_ptr<Corner>& getStartCorner();
  const std::shared_ptr<Corner>& getEndCorner();
  // The end corner when `corner` has the start corner's id, else the start corner.
  const std::shared_ptr<Corner>& getOtherSide(const Corner& corner);
  // The start corner when it is strictly higher, else the end corner.
  const std::shared_ptr<Corner>& getHighestCorner();
  // Between the world positions.
  float getLength();
  engine::Vector3 getCenter();
  engine::Vector3 getVectorDirection();
  void resetCorners();
  void replaceCorner(Corner& toReplace, const std::shared_ptr<Corner>& newCorner,
                     bool keepOutsideLinks);
  void BindPoints();
  void reverseDirection();
  std::shared_ptr<Level> getLevel() const;
  void ResetToLevelHeight();
  // A copy on two new corners at the same places, in the model; bound like this one.
  std::shared_ptr<Segment> Duplicate();
  std::shared_ptr<Segment> getUpstairsNeighbor();
  std::shared_ptr<Segment> getDownstairsNeighbor();
  bool inUse() const { return !surfaceConnectors.empty(); }
  bool removeIfNotInUse(bool removeCorners);
};

}  // namespace Quorvanta::House
