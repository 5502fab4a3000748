#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/EdgeLoop.h"
#include "house/Face.h"

namespace Quorvanta::House {

// A gable roof over a rectangle: a base edge from `LeftPoint` to `RightPoint`, reaching back
// by `Length`, its cross-section given by slope-change lines rising to a ridge.
class Roof : public Face {
 public:
  // Four points (lower-left, lower-right, upper-left, upper-right as the builders read
  // them); a slope quad adds two texture triples (u front, v, u back).
  using Quad = std::vector<engine::Vector3>;
  // Roof surfaces, fascia boards, undersides, end walls.
  using Surfaces = std::array<std::vector<Quad>, 4>;

  engine::Vector3 LeftPoint;
  engine::Vector3 RightPoint;
  float Length = 0.0f;
  float CenterPosition = 0.5f;
  float frontRidgeInset = -0.5f;
  float backRidgeInset = -0.5f;
  float CenterHeight = 2.0f;
  float FasciaThickness = 0.2f;
  std::vector<std::shared_ptr<EdgeLoop>> SlopeChangeLines;

  void setLength(float amount);
  void setFrontRidgeInset(float amount);
  void setBackRidgeInset(float amount);
  std::vector<engine::Vector3> getCorners() const;
  engine::Vector3 getMiddlePoint() const;
  // Outward from the base edge, away from the roof.
  engine::Vector3 getRoofDirection() const;
  // Along the base edge.
  engine::Vector3 getPerpernDirection() const;
  engine::Vector3 getCenterFront() const;
  engine::Vector3 getCenterBack() const;
  Surfaces getRectangleSurfaces();
  Quad LowerInvertRoof(const Quad& q) const;
  Quad DrawFascia(const engine::Vector3& a, const engine::Vector3& b) const;
};

}  // namespace Quorvanta::House
