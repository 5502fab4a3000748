/*
 * Registers the two orbit settings by name for reflection; the component is plain data, and the
 * turning itself is not done here.
 */
#include "navigation/inspection/AutoOrbiter.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(AutoOrbiter) {
  engine::RegisterClass<AutoOrbiter>("Quorvanta.ViewHandling.AutoOrbiter", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("orbitAmount", &AutoOrbiter::orbitAmount)
      .Field("timeLimit", &AutoOrbiter::timeLimit);
}

}  // namespace Quorvanta::ViewHandling
