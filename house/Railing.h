#pragma once

#include "house/Face.h"

namespace Quorvanta::House {

// A railing with its own scene objects.
class Railing : public Face {};

}  // namespace Quorvanta::House
