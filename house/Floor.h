#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "house/Face.h"

namespace Quorvanta::House {

// A floor slab with its outline corners and the custom cutouts through it.
class Floor : public Face {
 public:
  std::vector<int32_t> cornerIDs;
  float extrudeUpAmount = 0.1f;
  float extrudeDownAmount = 0.1f;
  bool drawSides = false;
  std::string levelName;
  engine::Color displayColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Ids of the custom cutouts through this floor.
  std::vector<int32_t> myCutOuts;
};

}  // namespace Quorvanta::House
