/*
 * Supplies what the concrete groups share: the list of children, the totals per axis, and the
 * arithmetic that turns an offset from the top-left into a RectTransform placement. The horizontal
 * calculation fills children_, subclasses store totals through SetLayoutInputForAxis, and their
 * set passes place children through GetStartOffset and the SetChildAlongAxis family. List and
 * totals keep their values until the next calculation.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {
// One running ignorer that answers false keeps the child in the layout, whatever the others say,
// and so does having no running ignorer. Disabled ones have no vote.
bool IgnoresLayout(const SceneObject& object) {
  bool any = false;
  const std::vector<Component*>& components = object.components();
  for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform
    const Component* c = components[i];
    const auto* ignorer = detail::FastCast<ILayoutIgnorer>(c);
    if (!ignorer) continue;
    if (const auto* b = detail::FastCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
    if (!ignorer->ignoreLayout()) return false;
    any = true;
  }
  return any;
}
}  // namespace

// Leaves out children_ and the totals: they describe the source's children, and the copy fills its
// own in its next calculations.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : UIBehaviour(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      padding(other.padding),
      childAlignment(other.childAlignment) {}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  children_.clear();
  const Transform* t = transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    auto* child = detail::FastCast<RectTransform>(t->GetChild(i));
    if (!child || !child->sceneObject()->activeInHierarchy()) continue;
    if (IgnoresLayout(*child->sceneObject())) continue;
    children_.emplace_back(child);
  }
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> result;
  // Refs that yield null are dropped, so the result holds no null pointers and can be shorter than
  // children_.
  for (const Ref<RectTransform>& r : children_) {
    if (RectTransform* p = r.get()) result.push_back(p);
  }
  return result;
}

void LayoutGroup::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

Rect LayoutGroup::groupRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = groupRect().size()[axis];
  const float surplus = available - required;
  // In 200 units with padding 10 and 30, content of 100 leaves 60; centred, it starts at 10 + 30 =
  // 40. Content that is too long makes the surplus negative, and centring then shifts it back past
  // the leading padding.
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
  SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
  SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos,
                                             float scaleFactor) {
  if (!rect) return;
  RectTransform::Placement p = rect->placement();
  p.anchorMin = Vector2::up;
  p.anchorMax = Vector2::up;
  // anchoredPosition locates the pivot, so the pivot's distance from the leading edge is added. y
  // is negated because it grows upward from the top anchor, while the pivot counts from the
  // bottom. For pos 20, size 50, pivot 0.25 and scale 1, x is 20 + 12.5 and y is -20 - 37.5.
  p.anchoredPosition[axis] = axis == 0
                                 ? pos + p.sizeDelta[axis] * p.pivot[axis] * scaleFactor
                                 : -pos - p.sizeDelta[axis] * (1.0f - p.pivot[axis]) * scaleFactor;
  rect->placement(p);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                             float scaleFactor) {
  if (!rect) return;
  RectTransform::Placement p = rect->placement();
  p.anchorMin = Vector2::up;
  p.anchorMax = Vector2::up;
  // Both anchors share one point, so sizeDelta is the whole size.
  p.sizeDelta[axis] = size;
  p.anchoredPosition[axis] = axis == 0 ? pos + size * p.pivot[axis] * scaleFactor
                                       : -pos - size * (1.0f - p.pivot[axis]) * scaleFactor;
  rect->placement(p);
}

}  // namespace engine
