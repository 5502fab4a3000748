#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace Quorvanta {

// Stand-in for the 3D wire component of the instruments subsystem: only the shared
// vertex-colour wire materials (one per smoothness and metallic pair), which every scene
// or template read drops.
class WireMesh : public engine::Behaviour {
 public:
  static inline std::vector<engine::Ref<engine::Material>> vertexColorMats;
};

}  // namespace Quorvanta
