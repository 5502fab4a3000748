#pragma once

#include <cstdint>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

// Keeps its rectangle at `aspectRatio` (width over height): the width sets the height,
// the height sets the width, or it fits inside (or envelopes) the parent rectangle,
// centred. It applies when enabled, when its settings or its (or its parent's) size
// change, and in layout passes.
class AspectRatioFitter final : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class AspectMode : int32_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
  };

  QV_CLONEABLE(AspectRatioFitter)

  AspectMode aspectMode() const { return aspectMode_; }
  void aspectMode(AspectMode value);
  float aspectRatio() const { return aspectRatio_; }
  // Values of 0 or below are refused.
  void aspectRatio(float value);

  void UpdateRect();

  void OnEnable() override { UpdateRect(); }
  void OnRectTransformDimensionsChange() override { UpdateRect(); }
  void SetLayoutHorizontal() override { UpdateRect(); }
  void SetLayoutVertical() override { UpdateRect(); }

 private:
  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1.0f;
  bool updating_ = false;
};

}  // namespace engine
