#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class IModHouseModel;
class Level;
class Segment;

// A point of the house's wall graph, in the house object's space.
class Corner {
 public:
  Corner() = default;
  explicit Corner(const engine::Vector3& position_) : position(position_) {}

  engine::Vector3 position;
  int32_t UID = 0;
  std::string LevelName;
  // Segments ending here, in order of addition (duplicates allowed).
  std::vector<int32_t> segmentConnectors;
  // Corners that move together with this one.
  std::vector<int32_t> BoundConnections;

  engine::Ref<IModHouseModel> myModel;
  // Resolved `segmentConnectors`; never stored.
  std::vector<std::shared_ptr<Segment>> tempSegConnectors;

  const std::vector<std::shared_ptr<Segment>>& getSegmentConnections();
  void addSegment(int32_t id);
  void removeSegment(int32_t id);
  void resetSegRefs() { tempSegConnectors.clear(); }

  engine::Vector3 getWorldPosition() const;
  // Moves this corner to `newPosition` and every bound corner by the same offset,
  // transitively, each at most once; returns the corners moved.
  std::vector<Corner*> setLocalPosition(const engine::Vector3& newPosition,
                                        std::vector<Corner*>* moved = nullptr);
  void addBoundCorner(const Corner& corner) { addBoundCorner(corner.UID); }
  void addBoundCorner(int32_t id) { BoundConnections.push_back(id); }
  void removeBoundCorner(int32_t id);
  // None for an empty level name.
  std::shared_ptr<Level> getLevel() const;
  // Unbinds this corner from the corners bound to it; the corner stays in the model.
  void Delete();
  // A new corner at the same place and level, with no id and no links; not in the model.
  std::shared_ptr<Corner> duplicate() const;
  bool inUse();
  // Leaves the model when not in use; true when it left.
  bool removeIfNotInUse();
};

}  // namespace Quorvanta::House
