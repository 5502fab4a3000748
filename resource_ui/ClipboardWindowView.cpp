#include "resource_ui/ClipboardWindowView.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ClipboardWindowView) {
  engine::RegisterClass<ClipboardWindowView>("Quorvanta.UI.ResourceUI.ClipboardWindowView",
                                             kSystemModule, registry)
      .Base<engine::Behaviour>();
}

}  // namespace Quorvanta::UI::ResourceUI
