#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Quorvanta::Navigation {

enum class TextureOptions : int32_t { FullRes = 0, HalfRes = 1, QuarterRes = 2, EightRes = 3 };
enum class AntiAliasOptions : int32_t { TwoX = 0, FourX = 1, EightX = 2, Disabled = 3 };
enum class ShadowOptions : int32_t { Disabled = 0, Hard = 1, Soft = 2 };
enum class ShadowResOptions : int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };
enum class ShadowCascadeOptions : int32_t { None = 0, Two = 1, Four = 2 };

// One quality profile.
struct QualityProfile {
  int32_t PixelLightCount = 0;
  TextureOptions TextureQuality = TextureOptions::HalfRes;
  AntiAliasOptions AntiAliasing = AntiAliasOptions::Disabled;
  ShadowOptions Shadows = ShadowOptions::Disabled;
  ShadowResOptions ShadowRes = ShadowResOptions::Low;
  int32_t ShadowDistance = 15;
  ShadowCascadeOptions ShadowCascades = ShadowCascadeOptions::None;
};

// Applies the browser profile in a browser player and the mobile profile anywhere (after
// the browser one, so it wins) when the scene starts, and the occlusion settings to the
// scene's occlusion-culling camera.
class QualityOverrideSettings : public engine::Behaviour {
 public:
  QV_CLONEABLE(QualityOverrideSettings)

  bool overrideWebGL = false;
  bool overrideMobile = false;
  bool overrideOcclusion = false;
  QualityProfile browser;
  QualityProfile mobile;
  int32_t OcclusionSamples = 100;
  float OcclusionRaysFov = 150.0f;
  float OcclusionViewDistance = 1000.0f;
  int32_t OcclusionHideDelay = 150;

  static void Apply(const QualityProfile& profile);

 protected:
  void Start() override;
};

}  // namespace Quorvanta::Navigation
