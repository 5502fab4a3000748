/*
 * Input field that, in VR, sets shouldHideSoftKeyboard at start and ignores a deselect while
 * VRKeyboard is attached to it; outside VR both steps fall through to plain field behaviour.
 */
#include "resource_ui/elements/inputs/TextInputFieldVR.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "resource_ui/elements/inputs/VRKeyboard.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TextInputFieldVR) {
  engine::RegisterClass<TextInputFieldVR>("Quorvanta.UI.ResourceUI.TextInputFieldVR", kSystemModule,
                                          registry)
      .Base<engine::InputField>();
}

void TextInputFieldVR::Start() {
  if (engine::Application::isVR()) shouldHideSoftKeyboard = true;
}

void TextInputFieldVR::OnDeselect(engine::BaseEventData& eventData) {
  if (engine::Application::isVR()) {
    const VRKeyboard* keyboard = VRKeyboard::Instance();
    // After Submit lets this field go, inputField() no longer returns it, so the next deselect
    // reaches the base class again.
    if (keyboard && keyboard->inputField() == this) return;
  }
  engine::InputField::OnDeselect(eventData);
}

}  // namespace Quorvanta::UI::ResourceUI
