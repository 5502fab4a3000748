#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::House {

// What the houses of the loaded scenes drew: one entry per house with its mesh, its
// submeshes, its collider, its walls and openings and its bounds.
class HouseReport {
 public:
  using Json = nlohmann::ordered_json;

  static Json Gather();
  // One line per house.
  static void WriteText(const Json& houses, std::ostream& out);
};

}  // namespace Quorvanta::House
