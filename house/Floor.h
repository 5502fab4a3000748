#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace Quorvanta::House {

class Corner;
class CustomCutout;

// A floor slab: an outline of house corners on one level, with the custom cutouts through
// it as holes.
class Floor : public Face {
 public:
  using Loop = std::vector<engine::Vector3>;

  std::vector<int32_t> cornerIDs;
  float extrudeUpAmount = 0.1f;
  float extrudeDownAmount = 0.1f;
  bool drawSides = false;
  // The level the floor was laid on; kept beside the face's `LevelName`, as stored.
  std::string levelName;
  engine::Color displayColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Ids of the custom cutouts through this floor.
  std::vector<int32_t> myCutOuts;

  // Never stored.
  std::vector<std::shared_ptr<CustomCutout>> tempCutouts;
  std::vector<std::shared_ptr<Corner>> tempCorners;
  Loop cornerPoints;
  // The cutouts the last `getEdittedFloor` bridged into the outline.
  std::vector<std::shared_ptr<CustomCutout>> bridgedCutouts;

  // The outline's corners; an id the model does not hold throws std::out_of_range.
  const std::vector<std::shared_ptr<Corner>>& getCorners();
  // The cutouts of `myCutOuts`; ids that name no cutout are skipped.
  const std::vector<std::shared_ptr<CustomCutout>>& getCutouts();
  engine::Vector3 getMiddlePoint();
  void addCustomCutout(const std::shared_ptr<CustomCutout>& cutout);
  void DeleteCustomCutout(const CustomCutout& cutout);
  bool removePoint(const Corner& corner);
  void reset();

  bool isClockwise();
  static bool isClockwise(const std::vector<std::shared_ptr<Corner>>& corners);
  static bool isClockwise(const Loop& points);
  static Loop TurnClockwise(const std::vector<std::shared_ptr<Corner>>& corners);
  static Loop TurnClockwise(const Loop& points);

  // The outline with every hole bridged into it. Holes that cannot be used (a cutout whose
  // corners do not resolve, fewer than three corners, or too far from the outline to
  // bridge) are left out, each noted in `skipped` when given.
  Loop getEdittedFloor(std::vector<std::string>* skipped = nullptr);
  // The nearest pair between the merged outline and the other loops (strictly below
  // 10000); false when there is none.
  bool getClosestPoint(const std::vector<Loop*>& loops, const Loop& merged, int& toCheckIndex,
                       Loop*& foundList, int& foundIndex) const;
  void insertLoop(Loop& merged, int mergedIndex, const Loop& hole, int holeIndex);
  static engine::Vector3 findPerpendicular(const engine::Vector3& anchor,
                                           const engine::Vector3& origin,
                                           const engine::Vector3& target);
  static float AngleOffAroundAxis(const engine::Vector3& v, const engine::Vector3& forward,
                                  const engine::Vector3& axis, bool clockwise);
};

// Turns `v` by `degrees` about the vertical axis; a positive angle turns +z toward +x.
engine::Vector3 RotateAboutVertical(const engine::Vector3& v, float degrees);

}  // namespace Quorvanta::House
