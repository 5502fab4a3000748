/*
 * A pointer position becomes a sorted list of hit graphics. Raycast checks the canvas and the
 * camera's viewport, then has one Walk go through the drawing root's whole subtree, not only this
 * canvas's part, and appends the sorted hits to the caller's list. Depth numbers come from one
 * counter over that subtree, so two canvases under the same root number their graphics on the same
 * scale. The priority and group accessors give the keys by which hits of different casters can be
 * ordered.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/DrawingOrderScope.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/ICanvasRaycastFilter.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

namespace {

struct Hit {
  Graphic* graphic = nullptr;
  int32_t depth = 0;
  float distance = 0.0f;
  Vector3 world;
  Vector3 normal;
};

// One cast: the drawing root's subtree is walked in draw order, carrying the canvas-group
// state and whether a filter above blocks the point. World matrices come from the
// transforms' own kept ones (the same product, parent's times the local pose), so casts
// between which nothing moved build none.
class Walk {
 public:
  Walk(const Canvas* canvas, const Camera* camera, const Vector2& point, bool ignoreReversed)
      : canvas_(canvas),
        camera_(camera),
        point_(point),
        ray_(RectTransformUtility::ScreenPointToRay(camera, point)),
        ignoreReversed_(ignoreReversed),
        worldSpace_(canvas->rootCanvas()->renderMode() == RenderMode::WorldSpace) {}

  // The walk never visits the root's ancestors, so the effect of canvas groups above it has to be
  // resolved here. The nearest canvas starts as null and is set when the root's own Canvas
  // component is met.
  void Run(const Canvas* root) {
    const Transform* t = root->transform();
    if (auto* rt = detail::FastCast<RectTransform>(t)) rt->ForceUpdateRectTransforms();
    Visit(t, CanvasGroup::ResolveAbove(t), false, nullptr, true);
  }

  std::vector<Hit>& hits() { return hits_; }

 private:
  // Parents come before children and siblings go in child order, which gives the draw order. The
  // blocked flag and nearest canvas are passed by value, so what one branch finds does not leak
  // into its siblings.
  void Visit(const Transform* t, const CanvasGroupState& above, bool blocked, const Canvas* nearest,
             bool isRoot) {
    const SceneObject* o = t->sceneObject();
    // An inactive object ends its whole branch, and nothing in it uses up a depth number.
    if (!o->activeSelf()) return;
    // One look at each component (the transform, [0], aside): canvases, groups and
    // filters first, graphics after, in component order.
    const std::vector<Component*>& components = o->components();
    // The buffer is shared by all levels of the recursion to avoid an allocation per node. It must
    // be used up before the children are visited, since they clear and refill it.
    graphics_.clear();
    CanvasGroupState own;
    bool ignoreAbove = false;
    for (size_t i = 1; i < components.size(); ++i) {
      Component* c = components[i];
      if (auto* g = detail::FastCast<Graphic>(c)) {
        if (g->isActiveAndEnabled()) graphics_.push_back(g);
        continue;
      }
      const auto* b = detail::FastCast<Behaviour>(c);
      if (b && !b->isActiveAndEnabled()) continue;
      if (const auto* canvas = detail::FastCast<Canvas>(c)) {
        // Graphics are numbered only after this loop, so leaving here uses no depth numbers, even
        // for graphics already collected from this object.
        if (!isRoot && canvas->overrideSorting()) return;  // drawn and cast as its own root
        nearest = canvas;
      } else if (const auto* group = detail::FastCast<CanvasGroup>(c)) {
        own.alpha *= group->alpha();
        own.interactable = own.interactable && group->interactable();
        own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts();
        ignoreAbove = ignoreAbove || group->ignoreParentGroups();
      } else if (const auto* filter = detail::FastCast<ICanvasRaycastFilter>(c)) {
        // Once blocked, a branch stays blocked and further filters are not asked. The test against
        // the graphics comes after the loop, so a filter also limits graphics on its own object,
        // whatever the component order.
        if (!blocked && !filter->IsRaycastLocationValid(point_, camera_)) blocked = true;
      }
    }
    // A group that ignores its parents drops the state from above. With a parent that does not
    // block ray casts and a child group that ignores it and does block, graphics under the child
    // can be hit again.
    const CanvasGroupState groups =
        ignoreAbove
            ? own
            : CanvasGroupState{above.alpha * own.alpha, above.interactable && own.interactable,
                               above.blocksRaycasts && own.blocksRaycasts};
    const auto* rt = detail::FastCast<RectTransform>(t);
    // The position is brought up to date before the matrix is read, and parents are handled before
    // children, so each matrix builds on a settled parent.
    if (rt) rt->ForceUpdateLocalPosition();
    const Matrix4x4 matrix = t->localToWorldMatrix();
    const bool canHit = !blocked && groups.blocksRaycasts && nearest == canvas_ && rt;
    for (Graphic* g : graphics_) {
      // Enabled graphics take a number whether or not they can be hit. Of three graphics with the
      // middle one's raycastTarget off, the hits carry depths 0 and 2.
      const int32_t depth = depth_++;
      if (canHit && g->raycastTarget) Test(*g, *rt, matrix, depth);
    }
    for (int32_t i = 0; i < t->childCount(); ++i) {
      Visit(t->GetChild(i), groups, blocked, nearest, false);
    }
  }

  // Runs the cheaper rejections first and inverts the matrix only for a graphic that passes them.
  // The graphic's own ContainsLocalPoint has the last word, so subclasses can narrow the hit area.
  void Test(Graphic& g, const RectTransform& rt, const Matrix4x4& matrix, int32_t depth) {
    const Rect r = rt.rect();
    if (!camera_) {
      // Seen straight along +z: the point must lie within the corners' extent.
      float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
      for (const Vector3& corner :
           {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)}) {
        const Vector3 w = matrix.MultiplyPoint3x4(corner);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
      }
      // Points on the edge pass. For a rotated rectangle this extent is larger than the rectangle
      // itself, so the local test below is still needed.
      if (point_.x < minX || point_.x > maxX || point_.y < minY || point_.y > maxY) return;
    }
    const Vector3 facing = matrix.MultiplyVector(Vector3::forward);
    if (ignoreReversed_) {
      const Vector3 view = camera_ ? camera_->transform()->forward() : Vector3::forward;
      // A graphic turned half round about y has facing (0, 0, -1), which against a view of (0, 0,
      // 1) gives -1 and is skipped. Zero, seen exactly edge-on, is skipped too.
      if (Vector3::Dot(view, facing) <= 0.0f) return;
    }
    const Vector3 origin = matrix.MultiplyPoint3x4(Vector3::zero);
    const Vector3 normal = facing.normalized();
    const float along = Vector3::Dot(normal, ray_.direction);
    // The ray runs almost parallel to the graphic's plane, and the division below would blow up.
    if (std::abs(along) < 1e-6f) return;
    // Ray and plane intersection: with the plane at z = 10, the ray starting at z = 0 and both
    // directions along +z, this is 10 / 1 = 10.
    const float distance = Vector3::Dot(normal, origin - ray_.origin) / along;
    if (camera_ && distance < 0.0f) return;  // behind the camera
    const Vector3 world = ray_.GetPoint(distance);
    const Vector3 local = matrix.inverse().MultiplyPoint3x4(world);
    if (!g.ContainsLocalPoint(Vector2(local.x, local.y))) return;
    // Outside world space the distance is reported as 0, so it cannot rank one hit above another.
    // The normal is negated to point back towards a viewer in front of the graphic.
    hits_.push_back(Hit{&g, depth, worldSpace_ ? distance : 0.0f, world, -normal});
  }

  const Canvas* canvas_;
  const Camera* camera_;
  Vector2 point_;
  Ray ray_;
  bool ignoreReversed_;
  bool worldSpace_;
  int32_t depth_ = 0;
  std::vector<Hit> hits_;
  std::vector<Graphic*> graphics_;  // of the node being visited
};

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
  return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

// Only overlay canvases rank by their order here; others report the lowest possible value.
int32_t GraphicRaycaster::sortOrderPriority() const {
  const Canvas* c = canvas();
  return c && c->isScreenOverlay() ? c->sortingOrder() : INT_MIN;
}

int32_t GraphicRaycaster::renderOrderPriority() const {
  const Canvas* c = canvas();
  return c && c->isScreenOverlay() ? detail::DrawingOrderScope::RenderOrder(*c) : INT_MIN;
}

// Casters whose canvases share a drawing root return the same object. Without a canvas the caster
// returns itself, so it shares a group with no other caster.
const Object* GraphicRaycaster::sortingGroup() const {
  const Canvas* c = canvas();
  return c ? static_cast<const Object*>(c->drawingRoot()) : this;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) {
  const Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  const Camera* camera = eventCamera();
  if (camera && !camera->pixelRect().Contains(eventData.position)) return;
  Walk walk(c, camera, eventData.position, ignoreReversedGraphics);
  walk.Run(c->drawingRoot());
  std::vector<Hit>& hits = walk.hits();
  // Larger depths were drawn later and lie on top, so they go first. Depths within one walk are
  // unique, so there are no ties.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
  const int32_t sortingOrder = c->sortingOrder();
  for (const Hit& h : hits) {
    RaycastResult r;
    r.gameObject = h.graphic->sceneObject();
    r.module = this;
    r.distance = h.distance;
    // The list may already hold other casters' hits, and the index continues from them: with three
    // entries present, the first hit here gets 3.
    r.index = static_cast<float>(results.size());
    r.depth = h.depth;
    r.sortingOrder = sortingOrder;
    r.worldPosition = h.world;
    r.worldNormal = h.normal;
    r.screenPosition = eventData.position;
    r.displayIndex = c->rootCanvas()->targetDisplay;
    results.push_back(std::move(r));
  }
}

}  // namespace engine
