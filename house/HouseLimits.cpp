/*
 * Hands out the current world's house limits by reference, so a change applies in place.
 */
#include "house/HouseLimits.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::House {

namespace {
engine::PerWorld<HouseLimits> limits;
}  // namespace

HouseLimits& HouseLimits::Current() {
  return limits.Get();
}

}  // namespace Quorvanta::House
