/*
 * Runs the layout passes over a tree of rectangles and keeps the queue of trees waiting for them.
 * MarkLayoutForRebuild climbs to the outermost group affected and queues it in UIState;
 * RebuildMarked drains that queue through ForceRebuildLayoutImmediate. That method alternates
 * Calculate, which works from the leaves up, with Control, which works from the root down.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/SmallList.h"
#include "engine/ui/UIState.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {

// A component that is not a Behaviour has no enabled state to check, so it counts as running.
bool Running(const Component* c) {
  const auto* b = detail::FastCast<Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

template <class T>
detail::SmallList<T*> Running(const SceneObject& object) {
  detail::SmallList<T*> result;
  const std::vector<Component*>& components = object.components();
  for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform
    Component* c = components[i];
    if (auto* t = detail::FastCast<T>(c); t && Running(c)) result.push_back(t);
  }
  return result;
}

bool HasRunningGroup(const Transform* t) {
  return t && detail::FastCast<RectTransform>(t) &&
         !Running<ILayoutGroup>(*t->sceneObject()).empty();
}

template <class F>
void Calculate(RectTransform* rect, F&& action) {
  if (!rect) return;
  const detail::SmallList<ILayoutElement*> elements = Running<ILayoutElement>(*rect->sceneObject());
  // With no running element or group here the whole subtree is skipped, including any elements
  // deeper down.
  if (elements.empty() && !HasRunningGroup(rect)) return;
  // Children go first, since a group adds up sizes that its children have just calculated.
  for (int32_t i = 0; i < rect->childCount(); ++i)
    Calculate(detail::FastCast<RectTransform>(rect->GetChild(i)), action);
  for (ILayoutElement* e : elements)
    action(*e);
}

template <class F>
void Control(RectTransform* rect, F&& action) {
  if (!rect) return;
  // Self controllers first, then the others, each in component order.
  detail::SmallList<ILayoutController*> self;
  detail::SmallList<ILayoutController*> others;
  const std::vector<Component*>& components = rect->sceneObject()->components();
  for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform
    Component* c = components[i];
    auto* controller = detail::FastCast<ILayoutController>(c);
    if (!controller || !Running(c)) continue;
    (detail::FastCast<ILayoutSelfController>(c) ? self : others).push_back(controller);
  }
  if (self.empty() && others.empty()) return;
  // A self controller settles this rectangle's size before a group here divides it; the children
  // follow once their parent has sized them.
  for (ILayoutController* c : self)
    action(*c);
  for (ILayoutController* c : others)
    action(*c);
  for (int32_t i = 0; i < rect->childCount(); ++i)
    Control(detail::FastCast<RectTransform>(rect->GetChild(i)), action);
}

int32_t Depth(const Transform* t) {
  int32_t depth = 0;
  for (; t; t = t->parent())
    ++depth;
  return depth;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
  if (!layoutRoot || !layoutRoot->alive() || !layoutRoot->sceneObject()) return;
  Lifecycle::Safely(layoutRoot, [layoutRoot] {
    // Widths are set before heights are calculated because a height can depend on the width, as in
    // a flexible GridLayoutGroup.
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutVertical(); });
  });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->alive() || !rect->sceneObject() ||
      !rect->sceneObject()->activeInHierarchy()) {
    return;
  }
  RectTransform* root = rect;
  // A child's change can alter the size of the groups above it, so this climbs until a parent has
  // no running group. HasRunningGroup also makes the cast valid.
  for (Transform* parent = rect->parent(); HasRunningGroup(parent); parent = parent->parent())
    root = static_cast<RectTransform*>(parent);
  // With no group above and no controller here, a rebuild would set nothing.
  if (root == rect && Running<ILayoutController>(*rect->sceneObject()).empty()) return;
  detail::AddOnce(detail::UIState::Current().layoutQueue, root);
}

void LayoutRebuilder::RebuildMarked() {
  auto& queue = detail::UIState::Current().layoutQueue;
  // Layouts marked during a rebuild run in the same update, a few rounds at most.
  for (int round = 0; round < 4 && !queue.empty(); ++round) {
    std::vector<RectTransform*> roots = detail::LiveEntries(queue);
    // Cleared before the rebuilds, so that marks they add are kept for the next round; what
    // remains after the fourth waits for the next call.
    queue.clear();
    // Outer roots go first, as rebuilding them can resize inner ones; the stable sort keeps the
    // queue's order within one depth.
    std::stable_sort(
        roots.begin(), roots.end(),
        [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
    for (RectTransform* root : roots) {
      // An earlier rebuild in this round may have destroyed or deactivated the root.
      if (root->alive() && root->sceneObject()->activeInHierarchy()) {
        ForceRebuildLayoutImmediate(root);
      }
    }
  }
}

size_t LayoutRebuilder::markedCount() {
  size_t n = 0;
  // Entries whose Ref no longer holds a rectangle are not counted.
  for (const Ref<RectTransform>& r : detail::UIState::Current().layoutQueue)
    n += r ? 1 : 0;
  return n;
}

}  // namespace engine
