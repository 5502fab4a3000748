/*
 * Holds the settings of one roof slope-change line as plain public values with defaults, plus four
 * corner points that are written together and read back as a list.
 */
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace Quorvanta::House {

// A slope-change line of a roof.
class EdgeLoop {
 public:
  bool FillInFront = false;
  bool FillInBack = false;
  engine::Vector3 frontLeftOffset{0.5f, 0.0f, 0.5f};
  engine::Vector3 backLeftOffset{0.5f, 0.0f, 0.5f};
  engine::Vector3 frontRightOffset{0.5f, 0.0f, 0.5f};
  engine::Vector3 backRightOffset{0.5f, 0.0f, 0.5f};
  float Height = 0.0f;
  bool DrawHouseEnd = false;
  bool DrawHouseStart = false;
  float HouseEndInset = 0.0f;
  float HouseStartInset = 0.0f;
  bool matchSides = true;
  bool matchFrontBack = true;
  bool matchFrontInsets = true;
  bool matchBackInsets = true;
  bool displayInEditor = false;

  // Front left, front right, back left, back right.
  void SetCorners(const engine::Vector3& frontLeft, const engine::Vector3& frontRight,
                  const engine::Vector3& backLeft, const engine::Vector3& backRight) {
    corners_ = {frontLeft, frontRight, backLeft, backRight};
  }
  // Empty until the first `SetCorners`, so check the size before indexing; after it there are four
  // points, with back left at index 2.
  const std::vector<engine::Vector3>& getCorners() const { return corners_; }

 private:
  std::vector<engine::Vector3> corners_;
};

}  // namespace Quorvanta::House
