#pragma once

#include <string>

namespace Quorvanta::House {

// A storey of the house.
class Level {
 public:
  std::string name;
  float heightOffGround = 0.0f;
  // Shown and pickable in the builder.
  bool displayGizmos = true;
};

}  // namespace Quorvanta::House
