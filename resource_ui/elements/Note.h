#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// A small text that fades in when shown: the more-info note of every element and the
// text of a note element.
class Note : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(Note)

  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeSeconds = 1.0f;

  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  // The first text on the note's object or below it, found on first use.
  engine::Text* text();
  // Shows the text with every backslash-n pair turned into a line break.
  void SetText(const std::string& value);
  // Starts from alpha 0 and shows or hides the object; a shown note fades in after a short
  // delay. A fade still running from an earlier call ends first.
  void Show(bool visible);
  // The text's preferred height and a margin of 10.
  float height();
  // The running fade's tween id, or -1.
  int32_t fadeTween() const { return fadeTween_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::CanvasGroup* Fader();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::Text> text_;
  int32_t fadeTween_ = -1;
};

}  // namespace Quorvanta::UI::ResourceUI
