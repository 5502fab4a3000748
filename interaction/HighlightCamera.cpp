#include "interaction/HighlightCamera.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(HighlightCamera) {
  engine::RegisterClass<HighlightCamera>("Quorvanta.InteractionSystem.HighlightCamera",
                                         kSystemModule, registry);
}

}  // namespace Quorvanta::InteractionSystem
