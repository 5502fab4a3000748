/*
 * Holds a light's settings as public fields with defaults and no logic of its own, so values are
 * stored as given, without range checks.
 */
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
// The values are separate bits and not in counting order, so keep them explicit.
enum class LightmapBakeType { Realtime = 4, Baked = 2, Mixed = 1 };

// A light as data; the renderer reads it.
class Light final : public Behaviour {
 public:
  QV_CLONEABLE(Light)

  LightType type = LightType::Point;
  Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  float intensity = 1.0f;
  float bounceIntensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  // -1 has all 32 bits set, so every layer is included.
  int32_t cullingMask = -1;
  LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;
};

}  // namespace engine
