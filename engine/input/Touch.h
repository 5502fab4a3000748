#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase : int32_t {
  Began = 0,
  Moved = 1,
  Stationary = 2,
  Ended = 3,
  Canceled = 4,
};

// One finger on the screen in one frame. Positions are in screen pixels, origin bottom left.
struct Touch {
  int32_t fingerId = 0;
  Vector2 position;
  // Movement since the previous frame; zero in the frame the touch began.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int32_t tapCount = 1;
};

}  // namespace engine
