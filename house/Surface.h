#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::House {

class Arch;
class Corner;
class Segment;
class WallItem;

// A wall: a quadrilateral bounded by four segments (left vertical, bottom, top, right
// vertical), extruded to `thickness`.
class Surface : public Face, public std::enable_shared_from_this<Surface> {
 public:
  std::vector<int32_t> edges;
  float thickness = 0.0f;
  // Stored with the wall; the underside is drawn for every wall.
  bool drawBottom = false;
  bool isInteriorWall = false;
  // Ids of the wall items in this wall.
  std::vector<int32_t> cutOutIndexs;
  std::vector<std::shared_ptr<Arch>> myArches;

  // Never stored.
  std::vector<std::shared_ptr<Segment>> tempEdges;
  std::vector<std::shared_ptr<Corner>> tempCorners;
  std::vector<std::shared_ptr<WallItem>> myCutouts;

  // Throws std::out_of_range for an id the model does not hold.
  const std::vector<std::shared_ptr<Segment>>& getEdges();
  // Bottom-left, bottom-right, top-left, top-right; fewer than four edges throws.
  const std::vector<std::shared_ptr<Corner>>& getCorners();
  const std::shared_ptr<Segment>& getTopSegment() { return Edge(2); }
  const std::shared_ptr<Segment>& getBottomSegment() { return Edge(1); }
  const std::shared_ptr<Segment>& Edge(size_t index);

  void addSegment(int32_t id) { addEdge(id); }
  void addEdge(int32_t id);
  void addEdge(const Segment& segment);
  void removeSegment(int32_t id);
  void removeSegment(const Segment& segment);
  void resetEdges();
  const std::vector<std::shared_ptr<WallItem>>& getCutOuts();
  void resetWallItems();
  void refreshCutouts();
  void addCutout(float position, engine::SceneObject* item);
  std::shared_ptr<Arch> newArch();
  std::shared_ptr<Arch> DuplicateArch(const Arch& arch);
  float getHeight(float t);
  engine::Vector3 getMiddlePoint();
  // Unit (c1 - c0) x (c2 - c0) of the corners.
  engine::Vector3 getNormal();
  void reverseNormal();
  // This wall, the walls stacked above it going up, then those below it going down.
  std::vector<std::shared_ptr<Surface>> getVerticalNeightbors();
  std::shared_ptr<Surface> getUpstairsNeightbor();
  std::shared_ptr<Surface> getDownstairsNeightbor();
  // Gives the wall four segments and corners of its own, detached from its neighbours.
  void Separate();
  void replaceSegment(Segment& old, const std::shared_ptr<Segment>& replacement);
};

}  // namespace Quorvanta::House
