#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
}

namespace Quorvanta::UI::ResourceUI {

// A thin bar whose fill grows from the left to the progress, animated.
class LinearProgressIndicator : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(LinearProgressIndicator)
  static constexpr const char* kFillRoute = "Fill";
  static constexpr float kAnimationSeconds = 0.25f;

  engine::Ref<engine::RectTransform> fill;

  float progress() const { return progress_; }
  // Moves the fill to `value` (0..1), animated unless `animate` is false.
  void SetProgress(float value, bool animate = true);
  // The fill as drawn now.
  float shownProgress() const;
  void Show();
  void Hide();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void ShowFill(float value);

  float progress_ = 0.0f;
  int32_t tween_ = -1;
};

}  // namespace Quorvanta::UI::ResourceUI
