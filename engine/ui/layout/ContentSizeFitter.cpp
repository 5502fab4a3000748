/*
 * Fit turns an axis number (0 horizontal, 1 vertical) into one size query through LayoutUtility
 * and one resize along that axis, leaving an Unconstrained axis alone.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = rectTransform();
  if (fit == FitMode::Unconstrained || !rt) return;
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                             : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
