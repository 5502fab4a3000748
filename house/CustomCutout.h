#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/Face.h"
#include "house/mesh/MeshData.h"

namespace engine {
struct Ray;
}

namespace Quorvanta::House {

class Corner;

// A free-form hole through a floor: a closed outline of house corners in a plane, or a
// circle of points while it is drawn.
class CustomCutout : public Face, public std::enable_shared_from_this<CustomCutout> {
 public:
  // The editing context a drawn point needs: the axis lock from the last point, the undo
  // record, the model that makes corners and the level being edited.
  class DrawingHost {
   public:
    virtual ~DrawingHost() = default;
    virtual engine::Vector3 ApplyAxisBinding(const engine::Vector3& base,
                                             const engine::Vector3& target) = 0;
    virtual void addUndoPoint(const engine::Vector3& point) = 0;
    virtual std::string currentLevelName() = 0;
    virtual IModHouseModel& houseModel() = 0;
  };

  static constexpr engine::Vector3 kNoClick{-333.0f, -666.0f, -999.0f};

  CustomCutout() = default;
  CustomCutout(IModHouseModel* model, const engine::Vector3& center, const engine::Vector3& normal);

  float FrontSideDepth = 0.0f;
  float BackSideDepth = 0.65f;
  int32_t direction = 0;
  engine::Vector3 centerPoint;
  engine::Vector3 planeNormal;
  bool isCircle = false;
  std::vector<engine::Vector3> MeshPoints;
  std::vector<int32_t> cornerIDs;

  // Never stored.
  engine::Vector3 lastClickPoint = kNoClick;
  std::vector<std::shared_ptr<Corner>> tempCorners;
  engine::Vector3 circleCenter;

  // The outline's corners; an id the model does not hold throws std::out_of_range.
  const std::vector<std::shared_ptr<Corner>>& getCorners();
  void initializeMesh();
  void AddCorner(int32_t id) { cornerIDs.push_back(id); }
  // Places a point where the ray meets the cutout's plane; a ray that misses the plane
  // (parallel, or the plane behind it) places nothing and returns false.
  bool addPoint(const engine::Ray& mouseRay, DrawingHost& host, int32_t circleSideCount);
  void changeCircleEdges(int32_t newCount);
  void changeCircleRadius(const engine::Vector3& newPoint);
  // The drawn shape becomes corners; with more than two the cutout joins the model.
  void finishDrawing(DrawingHost& host);
  // The lining of the hole: two caps inside the slab. Empty for a zero plane normal.
  MeshData getInvertedWallMesh(float TopOffset, float bottomOffset);
  // False for fewer than two points.
  static bool isClockWise(const std::vector<engine::Vector3>& corners);
  static float AngleOffAroundAxis(const engine::Vector3& v, const engine::Vector3& forward,
                                  const engine::Vector3& axis, bool clockwise);
};

}  // namespace Quorvanta::House
