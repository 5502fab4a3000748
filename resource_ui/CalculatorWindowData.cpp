/*
 * Registers the calculator window's view type with the engine and draws the window through the
 * shared WindowKinds helper, which receives a callback that adds this view to a scene object.
 */
#include "resource_ui/CalculatorWindowData.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/WindowKinds.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(CalculatorWindowView) {
  engine::RegisterClass<CalculatorWindowView>("Quorvanta.UI.ResourceUI.CalculatorWindowView",
                                              kSystemModule, registry);
}

void CalculatorWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  // Runs after the base class has handled the mode change; leaving edit mode puts the left value
  // back from 35 to 10.
  WindowKinds::SetScrollLeft(*this, adminEditMode ? 35.0f : 10.0f);
}

std::shared_ptr<ImageData> CalculatorWindowData::icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::CALCULATOR);
}

void CalculatorWindowData::Draw() {
  WindowKinds::DrawWindow(*this, [](engine::SceneObject& made) -> ResourceWindowView* {
    return made.AddComponent<CalculatorWindowView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
