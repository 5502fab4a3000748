#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvanta::Instruments {

// The conductor a wire stands for; `User_Set` wires carry their own colour.
enum class WireType : int32_t {
  User_Set = 0,
  Hot_Main = 1,
  Hot_Alt = 2,
  Neutral = 3,
  Ground_Shield = 4,
  Ground_Bare = 5,
  Traveller_Main = 6,
  Traveller_Alt = 7,
  Traveller_Alt_2 = 8,
};

// One stripe of a wire's insulation: `thickness` in texels of the stripe texture.
struct WireStripe {
  float thickness = 0.0f;
  bool horizontal = false;
  std::string color;
};

// The look of a wire type: an HTML base colour and its stripes, repeated `stripesPerUnit`
// times per scene unit of the wire's length.
struct WireProfile {
  std::string color;
  std::vector<WireStripe> stripes;
  float stripesPerUnit = 10.0f;
};

}  // namespace Quorvanta::Instruments
