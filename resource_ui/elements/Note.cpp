/*
 * Shows a small text by fading it in. Show ends a running fade, resets the alpha to 0 and, for a
 * visible note, starts a tween that raises it to 1. The text and the canvas group are looked up on
 * first use and then kept.
 */
#include "resource_ui/elements/Note.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(Note) {
  engine::RegisterClass<Note>("Quorvanta.UI.ResourceUI.Note", kSystemModule, registry);
}

engine::Text* Note::text() {
  if (!text_) text_ = GetComponentInChildren<engine::Text>(true);
  return text_.get();
}

void Note::SetText(const std::string& value) {
  if (engine::Text* shown = text()) shown->text(engine::Strings::ReplaceAll(value, "\\n", "\n"));
}

engine::CanvasGroup* Note::Fader() {
  if (!canvasGroup_) {
    // A group already on the object is reused, otherwise one is added, so Show needs no null
    // check.
    auto* group = GetComponent<engine::CanvasGroup>();
    canvasGroup_ = group ? group : sceneObject()->AddComponent<engine::CanvasGroup>();
  }
  return canvasGroup_.get();
}

void Note::Show(bool visible) {
  engine::CanvasGroup* group = Fader();
  auto& tweens = engine::TweenManager::Instance();
  // Two fades on one alpha would fight: the newer one wins outright.
  if (fadeTween_ > 0) tweens.End(fadeTween_);
  fadeTween_ = -1;
  // Alpha drops before the object is activated, so an earlier call's alpha doesn't flash up.
  group->alpha(0.0f);
  sceneObject()->SetActive(visible);
  if (!visible) return;
  engine::Ref<engine::CanvasGroup> fader(group);
  engine::TweenSpec<float> spec;
  spec.from = 0.0f;
  spec.to = 1.0f;
  spec.duration = kFadeSeconds;
  spec.delay = kFadeDelay;
  spec.ease = engine::Ease::OutQuint;
  spec.unscaledTime = true;
  spec.owner = group;
  // The callback holds its own ref and tests it at each update, since the group may go first.
  spec.onUpdate = engine::Delegate<float>([fader](float alpha) {
    if (fader) fader->alpha(alpha);
  });
  fadeTween_ = tweens.Start(std::move(spec));
}

float Note::height() {
  engine::Text* shown = text();
  // A preferred height of 20 gives 30; with no text the margin of 10 remains.
  return (shown ? shown->preferredHeight() : 0.0f) + 10.0f;
}

void Note::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(canvasGroup_);
  remap(text_);
}

}  // namespace Quorvanta::UI::ResourceUI
