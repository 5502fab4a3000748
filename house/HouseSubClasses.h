#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::House {

// A scene component without fields or behaviour; scenes may carry it.
class HouseSubClasses : public engine::Behaviour {
 public:
  QV_CLONEABLE(HouseSubClasses)
};

}  // namespace Quorvanta::House
