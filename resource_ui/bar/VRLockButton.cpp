/*
 * Turns a switch into a lock state that others listen to. Awake finds the switch and icon, Start
 * connects the switch in VR, and from then on each change passes through Toggle, which corrects
 * the request, updates the glyph and raises the event.
 */
#include "resource_ui/bar/VRLockButton.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/shell/MainUIManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(VRLockButton) {
  engine::RegisterClass<VRLockButton>("Quorvanta.UI.ResourceUI.VRLockButton", kSystemModule,
                                      registry)
      .Base<engine::Behaviour>();
}

void VRLockButton::Awake() {
  toggle = GetComponent<engine::Toggle>();
  if (engine::Transform* found = transform()->Find(kIconPath))
    icon = found->sceneObject()->GetComponent<FontIcon>();
}

void VRLockButton::Start() {
  if (!engine::Application::isVR()) {
    sceneObject()->SetActive(false);
    return;
  }
  if (toggle) {
    // The handler holds a Ref instead of a bare pointer, so it can test that the button still
    // exists.
    engine::Ref<VRLockButton> self(this);
    toggle->onValueChanged.AddListener(this, [self](bool isOn) {
      if (self) self->Toggle(isOn);
    });
  }
  Toggle(false);
}

void VRLockButton::Toggle(bool isOn) {
  MainUIManager* mainUI = MainUIManager::Instance();
  const bool locked = mainUI != nullptr && mainUI->isLocked();
  const bool state = isOn && !locked;
  // Setting the switch re-enters Toggle, and the comparison ends that recursion. Switched on while
  // the main UI is locked, the inner call raises false and the outer call raises false again, so
  // listeners must accept repeats.
  if (toggle && toggle->isOn() != state) toggle->isOn(state);
  if (icon) {
    auto glyph = FontAwesomeSolidHelper::GetIcon(state ? FontAwesomeSolidEnum::LOCK
                                                       : FontAwesomeSolidEnum::UNLOCK);
    if (glyph) icon->SetIcon(glyph->fontIconImageData);
  }
  onToggleEvent.Invoke(state);
}

void VRLockButton::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(toggle);
  remap(icon);
}

}  // namespace Quorvanta::UI::ResourceUI
