/*
 * Registers the highlight settings component with the engine's type registry under its full name,
 * as a behaviour with two named fields: the highlight material and the correct colour.
 */
#include "interaction/HighlightObject.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(HighlightObject) {
  engine::RegisterClass<HighlightObject>("Quorvanta.InteractionSystem.HighlightObject",
                                         kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("m_highlightMaterial", &HighlightObject::m_highlightMaterial)
      .Field("m_correctColor", &HighlightObject::m_correctColor);
}

}  // namespace Quorvanta::InteractionSystem
