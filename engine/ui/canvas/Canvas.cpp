/*
 * Keeps the enabled canvases in a list shared through UIState, sizes and places the root ones, and
 * works out the order in which they draw. Setters that affect the rectangle store their value and
 * call UpdateRootRect at once; ForceUpdateCanvases does the same for the whole list and then
 * rebuilds the marked layouts, which come second so that they work from current root sizes.
 * Questions about the hierarchy go through parentCanvas, which walks the transforms afresh on each
 * call, so no cached parent has to be invalidated when objects move or canvases are switched off.
 */
#include "engine/ui/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/HierarchyOrder.h"
#include "engine/ui/UIState.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void Canvas::RemapRefs(const RefRemap& remap) {
  remap(worldCamera_);
}

void Canvas::OnEnable() {
  detail::AddOnce(detail::UIState::Current().canvases, this);
  UpdateRootRect();
}

void Canvas::OnDisable() {
  detail::RemoveFrom(detail::UIState::Current().canvases, this);
}

void Canvas::renderMode(RenderMode value) {
  renderMode_ = value;
  UpdateRootRect();
}

void Canvas::worldCamera(Camera* value) {
  worldCamera_ = value;
  UpdateRootRect();
}

void Canvas::planeDistance(float value) {
  planeDistance_ = value;
  UpdateRootRect();
}

void Canvas::scaleFactor(float value) {
  // Written as a negation so that NaN is refused too; UpdateRootRect divides by this value.
  if (!(value > 0.0f)) {
    Log::ErrorFormat(this, "Canvas scale factor must be above 0, not {0}", value);
    return;
  }
  scaleFactor_ = value;
  UpdateRootRect();
}

Canvas* Canvas::parentCanvas() const {
  const Transform* t = transform();
  // Asked for each canvas many times a frame (root, sorting, event camera): each
  // component is cast through the per-type memo, and no list is built.
  for (t = t ? t->parent() : nullptr; t; t = t->parent()) {
    for (Component* component : t->sceneObject()->components()) {
      Canvas* c = detail::FastCast<Canvas>(component);
      // A disabled canvas is passed over and the walk goes on, so its children belong to the next
      // enabled canvas above.
      if (c && c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* up = c->parentCanvas())
    c = up;
  return const_cast<Canvas*>(c);
}

Canvas* Canvas::drawingRoot() const {
  const Canvas* c = this;
  // The step up cannot meet null: a canvas without a parent canvas is a drawing root, which ends
  // the loop.
  while (!c->isDrawingRoot())
    c = c->parentCanvas();
  return const_cast<Canvas*>(c);
}

int32_t Canvas::sortingOrder() const {
  if (isDrawingRoot()) return sortingOrder_;
  return parentCanvas()->sortingOrder();
}

bool Canvas::isScreenOverlay() const {
  // The root's mode and camera decide, so whatever a nested canvas holds in its own fields has no
  // effect here or in eventCamera.
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return true;
  return root->renderMode_ == RenderMode::ScreenSpaceCamera && !root->worldCamera_;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera_.get();
    case RenderMode::WorldSpace:
      return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
  }
  return nullptr;
}

void Canvas::UpdateRootRect() {
  if (!isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Null both for an overlay, even if a camera is assigned, and for a camera canvas without one;
  // either way the screen's size is used below.
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
  const float width = static_cast<float>(camera ? camera->pixelWidth() : Screen::width());
  const float height = static_cast<float>(camera ? camera->pixelHeight() : Screen::height());
  RectTransform::Placement p = rt->placement();
  // The size shrinks as the scale grows, and the local scale makes up for it: a 1920 x 1080 screen
  // at factor 2 gives a 960 x 540 rectangle drawn at scale 2.
  const Vector2 size(width / scaleFactor_, height / scaleFactor_);
  if (!p.anchorMin.Equals(Vector2::zero) || !p.anchorMax.Equals(Vector2::zero) ||
      !p.pivot.Equals(Vector2(0.5f, 0.5f)) || !p.sizeDelta.Equals(size)) {
    p.anchorMin = Vector2::zero;
    p.anchorMax = Vector2::zero;
    p.pivot = Vector2(0.5f, 0.5f);
    p.sizeDelta = size;
    rt->placement(p);
  }
  Vector3 position(width * 0.5f, height * 0.5f, 0.0f);
  Quaternion rotation = Quaternion::identity;
  float scale = scaleFactor_;
  if (camera) {
    const Transform* eye = camera->transform();
    position = eye->position() + eye->forward() * planeDistance_;
    rotation = eye->rotation();
    const float viewHeight =
        camera->orthographic
            ? 2.0f * camera->orthographicSize
            : 2.0f * planeDistance_ * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Makes the rectangle fill the view's height. With an orthographic size of 5, a pixel height
    // of 1000 and a factor of 2, the view is 10 units high, the rectangle 500 and the scale 0.02,
    // and 500 * 0.02 is 10 again.
    scale = viewHeight * scaleFactor_ / height;
  }
  // Written only when they differ, so that a still canvas does not count as moved.
  if (!rt->position().Equals(position)) rt->position(position);
  if (!(rt->rotation() == rotation)) rt->rotation(rotation);
  const Vector3 localScale(scale, scale, scale);
  if (!rt->localScale().Equals(localScale)) rt->localScale(localScale);
  rt->ForceUpdateRectTransforms();
}

std::vector<Canvas*> Canvas::DrawingRoots() {
  std::vector<Canvas*> roots;
  for (Canvas* c : detail::LiveEntries(detail::UIState::Current().canvases)) {
    if (c->isActiveAndEnabled() && c->isDrawingRoot()) roots.push_back(c);
  }
  auto key = [](const Canvas* c) {
    const Camera* camera = c->isScreenOverlay() ? nullptr : c->eventCamera();
    // Tuples compare from left to right: overlays come after the rest, then camera depth decides,
    // then sorting order. Overlays share depth 0, so among them the sorting order decides, and the
    // hierarchy settles ties.
    return std::make_tuple(c->isScreenOverlay() ? 1 : 0, camera ? camera->depth : 0.0f,
                           c->sortingOrder());
  };
  std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
    const auto ka = key(a);
    const auto kb = key(b);
    if (ka != kb) return ka < kb;
    return HierarchyOrder::Before(a->transform(), b->transform());
  });
  return roots;
}

int32_t Canvas::renderOrder() const {
  const std::vector<Canvas*> roots = DrawingRoots();
  // A nested canvas reports the position of the drawing root it draws within, so the two share one
  // number.
  const Canvas* root = drawingRoot();
  auto it = std::find(roots.begin(), roots.end(), root);
  return it == roots.end() ? -1 : static_cast<int32_t>(it - roots.begin());
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : detail::LiveEntries(detail::UIState::Current().canvases)) {
    c->UpdateRootRect();
  }
  LayoutRebuilder::RebuildMarked();
}

}  // namespace engine
