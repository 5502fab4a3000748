/*
 * Registers the behaviour under its qualified type name with two fields, `initialized` and
 * `lastSaveRequest`; the dirty flag, the latest edit time and the timeout are not among the
 * registered fields.
 */
#include "electrical/editing/SystemControllerEditmodeInitializer.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Electrical {

QV_REGISTER_TYPES(SystemControllerEditmodeInitializer) {
  engine::RegisterClass<SystemControllerEditmodeInitializer>(
      "Quorvanta.Electrical.SystemControllerEditmodeInitializer", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverIgnore()
      .Field("initialized", &SystemControllerEditmodeInitializer::initialized)
      .Field("lastSaveRequest", &SystemControllerEditmodeInitializer::lastSaveRequest);
}

}  // namespace Quorvanta::Electrical
