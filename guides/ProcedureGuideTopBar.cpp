#include "guides/ProcedureGuideTopBar.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ProcedureGuideTopBar) {
  engine::RegisterClass<ProcedureGuideTopBar>("Quorvanta.UI.ResourceUI.ProcedureGuideTopBar",
                                              kSystemModule, registry);
}

}  // namespace Quorvanta::UI::ResourceUI
