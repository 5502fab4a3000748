#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::WebPlatform {

// Occlusion culling with level of detail on a merged renderer's object. The headless
// engine culls nothing; the component marks the renderers that a culling pass would
// take (it is attached to merged renderers and removed from objects cleared for
// combining).
class OcclusionCullingLod : public engine::Behaviour {
 public:
  QV_CLONEABLE(OcclusionCullingLod)
};

}  // namespace Quorvanta::WebPlatform
