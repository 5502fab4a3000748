/*
 * Drives the narration toggle and its glyphs. Awake finds the toggle that Start then subscribes
 * to, and a change of the toggle goes straight to the controller's Mute. Update reads the
 * controller back every frame, so the glyphs follow its state and not the toggle's. A negative
 * animationStartTime means that no animation is running.
 */
#include "resource_ui/narration/TTSMute.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/ui/controls/Toggle.h"
#include "resource_ui/narration/TTSController.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TTSMute) {
  engine::RegisterClass<TTSMute>("Quorvanta.UI.ResourceUI.TTSMute", kSystemModule, registry);
}

namespace {
void Shown(FontIcon* icon, bool shown) {
  if (icon != nullptr) icon->enabled(shown);
}
}  // namespace

void TTSMute::Awake() {
  toggle = GetComponent<engine::Toggle>();
  HideAll();
}

void TTSMute::Start() {
  if (toggle) {
    toggle->onValueChanged.AddListener(this, [](bool on) {
      if (TTSController* controller = TTSController::Instance()) controller->Mute(on);
    });
  }
}

void TTSMute::HideAll() {
  Shown(muteIcon.get(), false);
  for (const auto& icon : animationIcons)
    Shown(icon.get(), false);
  Shown(onIcon.get(), false);
}

void TTSMute::Update() {
  if (animationIcons.empty()) return;
  const TTSController* controller = TTSController::Instance();
  const float now = engine::Time::realtimeSinceStartup();
  if (controller != nullptr && controller->isPlaying()) {
    Shown(onIcon.get(), false);
    Shown(muteIcon.get(), false);
    // First frame of playback: the animation starts at its first icon and takes its time base from
    // now.
    if (animationStartTime < 0.0f) {
      animationStartTime = now;
      currentAnimationIcon = 0;
    } else if (now - animationStartTime >= kAnimationStep) {
      // The index wraps at the end of the list: with 3 icons it runs 0, 1, 2, 0.
      currentAnimationIcon =
          (currentAnimationIcon + 1) % static_cast<int32_t>(animationIcons.size());
      animationStartTime = now;
    }
    for (size_t i = 0; i < animationIcons.size(); ++i)
      Shown(animationIcons[i].get(), static_cast<int32_t>(i) == currentAnimationIcon);
    return;
  }
  const bool muted = controller != nullptr && controller->mute;
  Shown(onIcon.get(), !muted);
  Shown(muteIcon.get(), muted);
  for (const auto& icon : animationIcons)
    Shown(icon.get(), false);
  // Back to the idle mark, so the next playback starts again from icon 0.
  animationStartTime = -1.0f;
}

void TTSMute::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(toggle);
  remap(muteIcon);
  remap(onIcon);
  for (auto& icon : animationIcons)
    remap(icon);
}

}  // namespace Quorvanta::UI::ResourceUI
