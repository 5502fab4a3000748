#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace Quorvanta::UI {
class FontIcon;
}

namespace Quorvanta::UI::ResourceUI {

// The narration switch on the resource bar: on mutes narration. While narration plays it
// shows a speaking animation, one glyph at a time, changing every 0.5 s of real time;
// otherwise the "on" glyph, or the mute glyph while muted.
class TTSMute : public engine::Behaviour {
 public:
  QV_CLONEABLE(TTSMute)

  static constexpr float kAnimationStep = 0.5f;

  engine::Ref<engine::Toggle> toggle;
  // Set in the bar's template.
  std::vector<engine::Ref<FontIcon>> animationIcons;
  engine::Ref<FontIcon> muteIcon;
  engine::Ref<FontIcon> onIcon;
  float animationStartTime = -1.0f;
  int32_t currentAnimationIcon = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  // Every glyph hidden.
  void HideAll();
};

}  // namespace Quorvanta::UI::ResourceUI
