/*
 * Recolours a list of objects when the toggle on the same object changes. Awake finds the toggle
 * and subscribes to it, OnEnable applies the state it already has, and each later change arrives
 * through the listener.
 */
#include "ui/controls/StyledToggle.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "ui/controls/VrPointerTarget.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/MaterialText.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(StyledToggle) {
  engine::RegisterClass<StyledToggle>("Quorvanta.UI.StyledToggle", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("stylableObjects", &StyledToggle::stylableObjects);
}

void StyledToggle::Awake() {
  toggle = GetComponent<engine::Toggle>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (engine::Toggle* t = toggle.get())
    t->onValueChanged.AddListener(this, [this](bool isOn) { Toggle(isOn); });
}

void StyledToggle::OnEnable() {
  // The listener reports changes only, so the present state is applied here.
  if (const engine::Toggle* t = toggle.get()) Toggle(t->isOn());
  if (engine::Application::isPlaying()) VrPointerTarget::Make(sceneObject());
}

void StyledToggle::Toggle(bool isOn) {
  const StyleColor& color = isOn ? onColor : offColor;
  for (const auto& object : stylableObjects) {
    // Empty entries are skipped. An object with both an image and a text gets both recoloured.
    if (object.get() == nullptr) continue;
    if (auto* image = object->GetComponent<MaterialImage>()) image->UpdateStyleColor(color, false);
    if (auto* text = object->GetComponent<MaterialText>()) text->UpdateStyleColor(color, false);
  }
}

bool StyledToggle::interactable() const {
  const engine::Toggle* t = toggle.get();
  return t != nullptr && t->interactable();
}

void StyledToggle::interactable(bool value) {
  if (engine::Toggle* t = toggle.get()) t->interactable(value);
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha(value ? 1.0f : 0.5f);
  // Calls the recolouring directly instead of switching the toggle, so isOn keeps its value and
  // the listener is not raised.
  if (!value) Toggle(false);
}

void StyledToggle::RemapRefs(const engine::RefRemap& remap) {
  remap(toggle);
  remap(canvasGroup);
  remap(stylableObjects);
}

}  // namespace Quorvanta::UI
