/*
 * Resizes the component's own rectangle to a width-to-height ratio. The setters and the callbacks
 * for enabling, size changes and layout passes all lead to UpdateRect, which recomputes from the
 * current settings. The updating_ flag keeps one resize from starting another.
 */
#include "engine/ui/layout/AspectRatioFitter.h"

#include "engine/core/Log.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void AspectRatioFitter::aspectMode(AspectMode value) {
  aspectMode_ = value;
  UpdateRect();
}

void AspectRatioFitter::aspectRatio(float value) {
  // The negated test also refuses NaN, for which value > 0 is false; UpdateRect divides by the
  // ratio.
  if (!(value > 0.0f)) {
    Log::ErrorFormat(this, "An aspect ratio must be above 0, not {0}", value);
    return;
  }
  aspectRatio_ = value;
  UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  RectTransform* rt = rectTransform();
  // Resizing below can come back through OnRectTransformDimensionsChange; updating_ makes that
  // nested call return.
  if (!rt || !isActiveAndEnabled() || updating_) return;
  updating_ = true;
  const RectTransform* parent = rt->parentRect();
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero;
  switch (aspectMode_) {
    case AspectMode::None:
      break;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / aspectRatio_);
      break;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    rt->rect().height * aspectRatio_);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform::Placement p = rt->placement();
      p.anchorMin = Vector2::zero;
      p.anchorMax = Vector2::one;
      p.anchoredPosition = Vector2::zero;
      p.sizeDelta = Vector2::zero;
      // In a parent wider than the ratio, fitting keeps the parent's height and narrows
      // the width; enveloping keeps its width and grows the height (and the other way
      // round in a narrower parent).
      const bool wider = parentSize.y * aspectRatio_ < parentSize.x;
      // With stretched anchors sizeDelta is the difference from the parent's size. For a 200 by
      // 100 parent and ratio 1, fitting gives x = -100 (a 100 by 100 box), enveloping y = 100 (200
      // by 200).
      if (wider ^ (aspectMode_ == AspectMode::FitInParent)) {
        p.sizeDelta.y = parentSize.x / aspectRatio_ - parentSize.y;
      } else {
        p.sizeDelta.x = parentSize.y * aspectRatio_ - parentSize.x;
      }
      rt->placement(p);
      break;
    }
  }
  updating_ = false;
}

}  // namespace engine
