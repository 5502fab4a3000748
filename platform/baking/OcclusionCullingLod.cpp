/*
 * Registers the culling marker with the type system as a plain behaviour, without fields or
 * methods of its own.
 */
#include "platform/baking/OcclusionCullingLod.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(OcclusionCullingLod) {
  engine::RegisterClass<OcclusionCullingLod>("Quorvanta.WebPlatform.OcclusionCullingLod",
                                             kSystemModule, registry)
      .Base<engine::Behaviour>();
}

}  // namespace Quorvanta::WebPlatform
