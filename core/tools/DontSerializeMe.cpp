/*
 * Registers a marker component whose type carries the scene saver's ignore flag; the class has no
 * runtime logic.
 */
#include "core/tools/DontSerializeMe.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(DontSerializeMe) {
  engine::RegisterClass<DontSerializeMe>("DontSerializeMe", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

}  // namespace Quorvanta::Tools
