/*
 * Docks windows into screen regions and sizes those regions to fit. RegisterWindow and
 * WindowTransition both place a window through UpdateWindowPosition, which reparents and anchors
 * its rectangle; a transition then runs SetLayout. SetLayout takes its sizes from ComputeSizes,
 * which asks the registered windows for their visibility and minimum sizes, and applies them at
 * once or through tweens. The ids of those tweens stay in activeTweens so that the next layout can
 * end them. Start anchors the regions beforehand, since a layout changes only sizes and offsets.
 */
#include "ui/shell/WindowManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/SystemModule.h"
#include "engine/core/Component.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(WindowManager) {
  engine::RegisterClass<WindowManager>("Quorvanta.UI.WindowManager", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("top", &WindowManager::top)
      .Field("middle", &WindowManager::middle)
      .Field("middleLeft", &WindowManager::middleLeft)
      .Field("middleCenter", &WindowManager::middleCenter)
      .Field("middleRight", &WindowManager::middleRight)
      .Field("bottom", &WindowManager::bottom);
}

namespace {

using engine::RectTransform;
using engine::Vector2;

// With both offsets at zero the rectangle's edges lie on its anchors. Where the two anchors
// coincide on an axis the size there is 0 until it is set: the top band, anchored from (0, 1) to
// (1, 1), gets the full width and no height.
void Place(RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  if (rect == nullptr) return;
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->pivot(pivot);
  rect->offsetMin(Vector2());
  rect->offsetMax(Vector2());
}

// Anchors and pivot at one point, no offset, the given size.
void PlaceSized(RectTransform* rect, Vector2 anchor, Vector2 pivot, Vector2 size) {
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(pivot);
  rect->anchoredPosition(Vector2());
  rect->sizeDelta(size);
}

// A region's current size: its rectangle's, or its preferred size when that is 0 by 0.
Vector2 CurrentSize(const RectTransform* rect) {
  return RectTransformExtension::GetProperSize(rect);
}

void SetHeight(RectTransform* rect, float value) {
  if (rect) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, value);
}
void SetWidth(RectTransform* rect, float value) {
  if (rect) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, value);
}

}  // namespace

float WindowManager::SafeSize(float value) {
  // NaN needs its own test because NaN < 0 is false; let through, it would spread into the region
  // sizes and the total.
  return std::isnan(value) || value < 0.0f ? 0.0f : value;
}

const std::vector<WindowManager::Registered>& WindowManager::windows() {
  // Entries whose component is gone are pruned on each access, because the raw window pointer
  // beside it may be followed only while the component lives. The result refers to the member
  // itself, so registering a window during a loop over it can invalidate the loop.
  std::erase_if(windows_, [](const Registered& r) { return r.component.get() == nullptr; });
  return windows_;
}

RectTransform* WindowManager::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void WindowManager::Start() {
  const Vector2 centre(0.5f, 0.5f);
  // In VR the anchors meet at the centre, so sizeDelta is the panel's own size. On a flat screen
  // they span the parent and the rectangle follows its size.
  if (engine::Application::isVR()) {
    Place(rectTransform(), centre, centre, centre);
  } else {
    Place(rectTransform(), Vector2(0, 0), Vector2(1, 1), centre);
  }
  Place(top.get(), Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1));
  Place(middleLeft.get(), Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f));
  Place(middleCenter.get(), Vector2(0, 0), Vector2(1, 1), centre);
  Place(middleRight.get(), Vector2(1, 0), Vector2(1, 1), Vector2(1, 0.5f));
  Place(bottom.get(), Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 0));
  if (auto* admin = AdminController::Instance()) {
    admin->onAdminEditMode.AddListener(this, [this](bool on) { OnAdminEditMode(on); });
  }
}

void WindowManager::OnAdminEditMode(bool /*on*/) {
  // Loops over a copy, because the calls into the windows could change the registered list. Each
  // component is tested again, as it may have been destroyed since the copy was made.
  const std::vector<Registered> snapshot = windows();
  for (const Registered& r : snapshot) {
    if (r.component.get() != nullptr && r.window->isVisible()) UpdateWindowPosition(r.window);
  }
  SetLayout(false);
}

void WindowManager::RegisterWindow(IWindow* window) {
  // The cast gives null for a null window as well as for one that is not a component, so both are
  // ignored.
  auto* component = dynamic_cast<engine::Component*>(window);
  if (component == nullptr) return;
  const auto& list = windows();
  const bool known = std::any_of(list.begin(), list.end(),
                                 [window](const Registered& r) { return r.window == window; });
  if (!known) windows_.push_back({engine::Ref<engine::Component>(component), window});
  // Runs for a known window too, so registering again docks it anew. The regions keep their sizes
  // until the next SetLayout.
  UpdateWindowPosition(window);
}

void WindowManager::DeregsiterWindow(IWindow* window) {
  // Compares addresses without following them, so the entry can be removed whatever state the
  // window is in. No layout is run here.
  std::erase_if(windows_, [window](const Registered& r) { return r.window == window; });
}

void WindowManager::UpdateWindowPosition(IWindow* window) {
  if (window == nullptr) return;
  RectTransform* rect = window->rectTransform();
  if (rect == nullptr) return;
  const Vector2 size(SafeSize(window->minWidth()), SafeSize(window->minHeight()));
  const Vector2 centre(0.5f, 0.5f);
  const bool vr = engine::Application::isVR();
  // Tested before the alignment, which a locked window ignores: it keeps its parent and sits at
  // the centre with its minimum size.
  if (window->isVRLocked()) {
    PlaceSized(rect, centre, centre, size);
    rect->anchoredPosition3D(engine::Vector3());
    window->SetDirty();
    return;
  }
  RectTransform* region = nullptr;
  switch (window->windowAlignment()) {
    case WindowAlignment::Top:
      region = top.get();
      break;
    case WindowAlignment::MiddleLeft:
      region = middleLeft.get();
      break;
    case WindowAlignment::MiddleCenter:
      region = middleCenter.get();
      break;
    case WindowAlignment::MiddleRight:
      region = middleRight.get();
      break;
    case WindowAlignment::Bottom:
      region = bottom.get();
      break;
    case WindowAlignment::WorldSpace:
      // A world-space window keeps its parent and its rectangle.
      window->SetDirty();
      return;
  }
  // With an unassigned region the window stays under its present parent but is still anchored
  // below.
  if (region != nullptr) rect->SetParent(region, true);
  switch (window->windowAlignment()) {
    // A left window hangs on the right edge of its region. While the region widens from 0 to 300,
    // say, the window slides in at its full width instead of being squeezed.
    case WindowAlignment::MiddleLeft:
      if (vr) {
        PlaceSized(rect, Vector2(1, 0), Vector2(1, 0), size);
      } else {
        Place(rect, Vector2(1, 0), Vector2(1, 1), Vector2(1, 0.5f));
        SetWidth(rect, size.x);
      }
      break;
    case WindowAlignment::MiddleCenter:
      if (vr) {
        PlaceSized(rect, Vector2(0.5f, 0), Vector2(0.5f, 0), size);
      } else {
        Place(rect, Vector2(0, 0), Vector2(1, 1), centre);
      }
      break;
    // Mirrors the left side: the window hangs on the region's left edge, the one that moves as the
    // region widens.
    case WindowAlignment::MiddleRight:
      if (vr) {
        PlaceSized(rect, Vector2(0, 0), Vector2(0, 0), size);
      } else {
        Place(rect, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f));
        SetWidth(rect, size.x);
      }
      break;
    // Top and bottom windows only change parent; their own anchors and size are left as they are.
    default:
      break;
  }
  window->SetDirty();
}

void WindowManager::WindowTransition(IWindow* window, bool snap) {
  if (window == nullptr) return;
  auto& tweens = engine::TweenManager::Instance();
  // A fade still running would go on writing its old alpha over the new one.
  tweens.End(window->activeTween(), false);
  const bool visible = window->isVisible();
  RectTransform* rect = window->rectTransform();
  engine::SceneObject* object = rect ? rect->sceneObject() : nullptr;
  if (visible && object) object->SetActive(true);
  UpdateWindowPosition(window);
  engine::CanvasGroup* group = window->canvasGroup();
  if (snap) {
    if (group) group->alpha(visible ? 1.0f : 0.0f);
    // Only a snapped hide deactivates the object. After a fade it stays active at alpha 0, and the
    // two group flags below keep input away from it.
    if (!visible && object) object->SetActive(false);
  } else if (group) {
    engine::Ref<engine::CanvasGroup> target(group);
    engine::TweenSpec<float> spec;
    spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
    spec.to = visible ? 1.0f : 0.0f;
    spec.duration = kDockSeconds;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = group;
    spec.onUpdate = [target](float value) {
      if (target) target->alpha(value);
    };
    window->activeTween(tweens.Start(std::move(spec)));
  }
  if (group) {
    group->interactable(visible);
    group->blocksRaycasts(visible);
  }
  if (visible && rect) rect->SetAsLastSibling();
  // Comes last because it measures all registered windows by their present visibility, this one
  // included.
  SetLayout(snap);
}

WindowManager::Sizes WindowManager::ComputeSizes() {
  Sizes sizes;
  for (const Registered& r : windows()) {
    IWindow* window = r.window;
    // Hidden and VR-locked windows take up no room in a region.
    if (!window->isVisible() || window->isVRLocked()) continue;
    Vector2* size = nullptr;
    switch (window->windowAlignment()) {
      case WindowAlignment::Top:
        size = &sizes.top;
        break;
      case WindowAlignment::MiddleLeft:
        size = &sizes.middleLeft;
        break;
      case WindowAlignment::MiddleCenter:
        size = &sizes.middleCenter;
        break;
      case WindowAlignment::MiddleRight:
        size = &sizes.middleRight;
        break;
      case WindowAlignment::Bottom:
        size = &sizes.bottom;
        break;
      case WindowAlignment::WorldSpace:
        break;
    }
    if (size == nullptr) continue;
    // Windows sharing a region overlap, so it takes the larger value on each axis, not the sum:
    // 300 by 200 and 250 by 400 give 300 by 400.
    size->x = std::max(size->x, SafeSize(window->minWidth()));
    size->y = std::max(size->y, SafeSize(window->minHeight()));
  }
  // The middle regions stand side by side and the bands are stacked. With top 800 by 50, left 300
  // by 400, centre 600 by 500, right 200 by 300 and bottom 700 by 30, the total is max(800, 1100,
  // 700) = 1100 wide and 50 + 500 + 30 = 580 high.
  sizes.total.x =
      std::max({sizes.top.x, sizes.middleLeft.x + sizes.middleCenter.x + sizes.middleRight.x,
                sizes.bottom.x});
  sizes.total.y = sizes.top.y +
                  std::max({sizes.middleLeft.y, sizes.middleCenter.y, sizes.middleRight.y}) +
                  sizes.bottom.y;
  return sizes;
}

void WindowManager::ApplyTopOffset() {
  RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  const auto* admin = AdminController::Instance();
  const bool editing = admin != nullptr && admin->adminEditMode();
  // Read first so that x survives. A negative y lowers the top edge, here by 40 units, while the
  // bottom edge stays.
  Vector2 offset = rect->offsetMax();
  offset.y = editing ? kEditModeTopOffset : 0.0f;
  rect->offsetMax(offset);
}

void WindowManager::SetLayout(bool snap) {
  auto& tweens = engine::TweenManager::Instance();
  for (int32_t id : activeTweens)
    tweens.End(id, false);
  activeTweens.clear();
  const Sizes sizes = ComputeSizes();
  const bool vr = engine::Application::isVR();

  // The four items of a layout, each applied from a size.
  engine::Ref<WindowManager> self(this);
  // The band and the edge of the middle move in one step, so no gap opens between them during a
  // tween. Offsets from the upper anchor point inwards when negative: a height of 50 gives -50.
  const auto applyTop = [self](Vector2 size) {
    if (!self) return;
    SetHeight(self->top.get(), size.y);
    if (RectTransform* m = self->middle.get()) m->offsetMax(Vector2(m->offsetMax().x, -size.y));
  };
  const auto applyBottom = [self](Vector2 size) {
    if (!self) return;
    SetHeight(self->bottom.get(), size.y);
    if (RectTransform* m = self->middle.get()) m->offsetMin(Vector2(m->offsetMin().x, size.y));
  };
  const auto applyLeft = [self](Vector2 size) {
    if (!self) return;
    SetWidth(self->middleLeft.get(), size.x);
    if (RectTransform* c = self->middleCenter.get())
      c->offsetMin(Vector2(size.x, c->offsetMin().y));
  };
  // With sides of 300 and 200 the centre ends up with a left offset of 300 and a right offset of
  // -200.
  const auto applyRight = [self](Vector2 size) {
    if (!self) return;
    if (RectTransform* c = self->middleCenter.get())
      c->offsetMax(Vector2(-size.x, c->offsetMax().y));
    SetWidth(self->middleRight.get(), size.x);
  };

  if (snap) {
    applyTop(sizes.top);
    applyBottom(sizes.bottom);
    applyLeft(sizes.middleLeft);
    applyRight(sizes.middleRight);
    if (vr) {
      if (RectTransform* rect = rectTransform()) rect->sizeDelta(sizes.total);
    } else {
      ApplyTopOffset();
    }
    return;
  }

  // Captures by reference because it is used only within this call; the apply function is copied
  // into the tween, which outlives it. Whole sizes are tweened, though each apply function uses
  // just one component.
  const auto tweenItem = [&](RectTransform* region, Vector2 target,
                             const std::function<void(Vector2)>& apply) {
    engine::TweenSpec<Vector2> spec;
    spec.from = CurrentSize(region);
    spec.to = target;
    spec.duration = kDockSeconds;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = this;
    spec.onUpdate = apply;
    activeTweens.push_back(tweens.Start(std::move(spec)));
  };
  // The centre needs no tween of its own, since the left and right items move its edges.
  tweenItem(top.get(), sizes.top, applyTop);
  tweenItem(bottom.get(), sizes.bottom, applyBottom);
  tweenItem(middleLeft.get(), sizes.middleLeft, applyLeft);
  tweenItem(middleRight.get(), sizes.middleRight, applyRight);
  if (vr) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    const Vector2 from = rect->sizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
      engine::TweenSpec<float> spec;
      spec.from = axis == 0 ? from.x : from.y;
      spec.to = axis == 0 ? sizes.total.x : sizes.total.y;
      spec.duration = kDockSeconds;
      spec.ease = engine::Ease::OutQuint;
      spec.owner = this;
      // Each axis has its own tween, so an update reads the size afresh and replaces one
      // component; writing a stored size would undo the other axis.
      spec.onUpdate = [self, axis](float value) {
        if (!self) return;
        RectTransform* r = self->rectTransform();
        if (r == nullptr) return;
        Vector2 size = r->sizeDelta();
        (axis == 0 ? size.x : size.y) = value;
        r->sizeDelta(size);
      };
      activeTweens.push_back(tweens.Start(std::move(spec)));
    }
  } else {
    // The room for the editor bar is set at once, even in an animated layout.
    ApplyTopOffset();
  }
}

// Covers the six region references that are also registered as fields; a new region belongs in
// both places.
void WindowManager::RemapRefs(const engine::RefRemap& remap) {
  remap(top);
  remap(middle);
  remap(middleLeft);
  remap(middleCenter);
  remap(middleRight);
  remap(bottom);
}

}  // namespace Quorvanta::UI
