#pragma once

#include <cstdint>

namespace engine {

enum class ShadowQuality : int32_t { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowResolution : int32_t { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// The renderer's quality settings. Each world starts from the defaults below.
struct QualityRecord {
  int32_t pixelLightCount = 4;
  // 0 full resolution, 1 half, 2 quarter, 3 eighth.
  int32_t globalTextureMipmapLimit = 0;
  // Multisample count: 0 (off), 2, 4 or 8.
  int32_t antiAliasing = 0;
  ShadowQuality shadows = ShadowQuality::All;
  ShadowResolution shadowResolution = ShadowResolution::Medium;
  float shadowDistance = 150.0f;
  // 0, 2 or 4.
  int32_t shadowCascades = 4;
};

class QualitySettings {
 public:
  QualitySettings() = delete;

  static QualityRecord& current();
};

}  // namespace engine
