/*
 * Takes a flat snapshot of a canvas's object tree and later walks the live tree in the same order
 * to see whether a kept value differs. RecordNode appends nodes parent first; a node points at its
 * run in parts_, and a graphic's part points at its entry in looks_. CheckNode follows the same
 * path with one cursor into nodes_ and gives up at the first difference. The recording and
 * checking halves must stay in step: a value kept by one has to be compared by the other, and
 * their rules for where to stop must match.
 */
#include "engine/render/gl/CanvasDrawerWatch.h"

#include <cstring>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::gl {

namespace {

// Bit for bit: the math types' own comparisons allow a small difference, which would still
// move a vertex.
template <class T>
bool Same(const T& a, const T& b) {
  // Comparing raw bytes has a meaning only for trivially copyable types. It is stricter than ==:
  // 0.0f and -0.0f count as different, while a NaN with the same bits counts as the same.
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A transform that is no RectTransform gives the default Rect both when recorded and when checked,
// so it never reads as a change.
Rect RectOf(const Transform& transform) {
  const auto* rect = dynamic_cast<const RectTransform*>(&transform);
  return rect != nullptr ? rect->rect() : Rect();
}

}  // namespace

// above_ may keep its old value: Unchanged returns before reading it while recorded_ is false, and
// Record sets it anew.
void CanvasDrawerWatch::Clear() {
  nodes_.clear();
  parts_.clear();
  looks_.clear();
  recorded_ = false;
  volatile_ = false;
}

void CanvasDrawerWatch::Record(const Canvas& canvas) {
  // Clear drops the volatile mark as well, so it is carried over by hand.
  const bool keep = volatile_;
  Clear();
  volatile_ = keep;
  // The walk starts at the canvas and never visits the groups above it, so their combined alpha is
  // kept as one number.
  above_ = CanvasGroup::ResolveAbove(canvas.transform()).alpha;
  RecordNode(*canvas.transform(), canvas);
  recorded_ = true;
}

namespace {

// The values of an image or a raw image that its quads are made from.
template <class Look>
void ReadPicture(Look& look, const Graphic& graphic, bool image) {
  // The casts are unchecked, so the flag must match the graphic's real type. LookOf finds it by
  // dynamic_cast, and SameLook takes it from the recorded kind.
  if (image) {
    const auto& i = static_cast<const Image&>(graphic);
    const Sprite* sprite = i.overrideSprite();
    look.sprite = sprite;
    // Without a sprite the rectangle and texture stay at their defaults, so two looks without one
    // compare equal.
    if (sprite != nullptr) {
      look.spriteRect = sprite->rect();
      look.texture = sprite->texture();
    }
    look.type = static_cast<int32_t>(i.type);
    look.fillMethod = static_cast<int32_t>(i.fillMethod);
    look.fillOrigin = i.fillOrigin;
    look.preserveAspect = i.preserveAspect;
    look.fillCenter = i.fillCenter;
    look.fillClockwise = i.fillClockwise;
    look.fillAmount = i.fillAmount();
    look.pixelsPerUnit = i.pixelsPerUnit();
    look.pixelsPerUnitMultiplier = i.pixelsPerUnitMultiplier;
  } else {
    const auto& raw = static_cast<const RawImage&>(graphic);
    look.texture = raw.texture();
    look.uvRect = raw.uvRect;
  }
  // The size is kept beside the pointer, so a texture that changes size at the same address still
  // counts as changed.
  if (look.texture != nullptr) {
    look.textureWidth = look.texture->width();
    look.textureHeight = look.texture->height();
  }
}

}  // namespace

CanvasDrawerWatch::Look CanvasDrawerWatch::LookOf(const Graphic& graphic) {
  Look look;
  look.color = graphic.color();
  look.tint = graphic.canvasRenderer().GetColor();
  look.cull = graphic.canvasRenderer().cull;
  look.material = graphic.material();
  look.stencil = CanvasStencil::Of(graphic);
  // The drawer's order of kinds: a text, else an image, else a raw image.
  if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    look.kind = Look::Kind::Text;
    // The key is handed back to Text::Draws in SameLook, which makes the text's comparison.
    look.text = text->drawKey();
  } else if (dynamic_cast<const Image*>(&graphic) != nullptr) {
    look.kind = Look::Kind::Image;
    ReadPicture(look, graphic, true);
  } else if (dynamic_cast<const RawImage*>(&graphic) != nullptr) {
    look.kind = Look::Kind::Raw;
    ReadPicture(look, graphic, false);
  }
  return look;
}

// Compares the values shared by all graphics first and then those of the recorded kind. The
// graphic must be the one the look was taken from, because the kind is not found again before the
// casts.
bool CanvasDrawerWatch::SameLook(const Look& a, const Graphic& graphic) {
  if (!Same(a.color, graphic.color()) || !Same(a.tint, graphic.canvasRenderer().GetColor()) ||
      a.cull != graphic.canvasRenderer().cull || a.material != graphic.material()) {
    return false;
  }
  // The materials are already known to be the same pointer, but a property can change inside one.
  // With no material both sides hold the default stencil, so reading it is skipped.
  if (a.material != nullptr && !(a.stencil == CanvasStencil::Of(graphic))) return false;
  switch (a.kind) {
    case Look::Kind::Other:
      return true;
    case Look::Kind::Text:
      return static_cast<const Text&>(graphic).Draws(a.text);
    case Look::Kind::Image:
    case Look::Kind::Raw:
      break;
  }
  // Only the picture fields of this look are filled, so only they are compared below. Fields that
  // a raw image does not use stay at their defaults on both sides, which lets one comparison serve
  // both kinds.
  Look b;
  ReadPicture(b, graphic, a.kind == Look::Kind::Image);
  return a.sprite == b.sprite && a.texture == b.texture && a.textureWidth == b.textureWidth &&
         a.textureHeight == b.textureHeight && Same(a.spriteRect, b.spriteRect) &&
         Same(a.uvRect, b.uvRect) && a.type == b.type && a.fillMethod == b.fillMethod &&
         a.fillOrigin == b.fillOrigin && a.preserveAspect == b.preserveAspect &&
         a.fillCenter == b.fillCenter && a.fillClockwise == b.fillClockwise &&
         Same(a.fillAmount, b.fillAmount) && Same(a.pixelsPerUnit, b.pixelsPerUnit) &&
         Same(a.pixelsPerUnitMultiplier, b.pixelsPerUnitMultiplier);
}

void CanvasDrawerWatch::RecordNode(const Transform& transform, const Canvas& root) {
  // An index is held instead of a reference because the recursion grows nodes_ and may move its
  // elements.
  const size_t index = nodes_.size();
  nodes_.emplace_back();
  const SceneObject* object = transform.sceneObject();
  {
    Node& node = nodes_[index];
    node.transform = &transform;
    // The canvas's parents are not recorded, so its own state must include theirs. Below it
    // activeSelf is enough, since the walk reaches an object only through active parents.
    node.active = object != nullptr && (&transform == root.transform() ? object->activeInHierarchy()
                                                                       : object->activeSelf());
    node.stops = !node.active;
  }
  if (!nodes_[index].active) return;
  // An object's parts are all appended before a child is visited, so they form one unbroken run.
  // With 5 parts stored and 3 components here, firstPart is 5 and partCount becomes 8 - 5 = 3.
  nodes_[index].firstPart = static_cast<uint32_t>(parts_.size());
  for (const Component* component : object->components()) {
    Part part;
    part.component = component;
    // The first cast that fits decides the kind. A component that fits none is still stored as
    // Other, so adding, removing or reordering it is noticed.
    if (const auto* graphic = dynamic_cast<const Graphic*>(component)) {
      part.kind = Kind::Graphic;
      part.running = graphic->isActiveAndEnabled();
      part.look = static_cast<uint32_t>(looks_.size());
      looks_.push_back(LookOf(*graphic));
    } else if (const auto* mask = dynamic_cast<const Mask*>(component)) {
      part.kind = Kind::Mask;
      part.running = mask->isActiveAndEnabled();
      part.flag = mask->showMaskGraphic;
      part.maskEnabled = mask->MaskEnabled();
      part.shape = mask->graphic();
    } else if (const auto* rectMask = dynamic_cast<const RectMask2D*>(component)) {
      part.kind = Kind::RectMask;
      part.running = rectMask->isActiveAndEnabled();
      part.clip = rectMask->clipRect();
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
      part.kind = Kind::Group;
      part.running = group->isActiveAndEnabled();
      part.alpha = group->alpha();
      part.ignoreParents = group->ignoreParentGroups();
    } else if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
      part.kind = Kind::Canvas;
      part.running = canvas->isActiveAndEnabled();
      part.flag = canvas->overrideSorting();
    }
    if (part.kind == Kind::Graphic || part.kind == Kind::Mask || part.kind == Kind::RectMask)
      nodes_[index].placed = true;
    parts_.push_back(part);
  }
  // This reference holds only until the recursion below adds nodes, so every field is set before
  // that.
  Node& done = nodes_[index];
  done.partCount = static_cast<uint32_t>(parts_.size()) - done.firstPart;
  if (done.placed) {
    done.toWorld = transform.localToWorldMatrix();
    done.rect = RectOf(transform);
  }
  if (&transform != root.transform()) {
    // A nested canvas that draws as its own root keeps its components here but not its children,
    // which are outside this canvas's lists.
    if (const Canvas* nested = object->GetComponent<Canvas>();
        nested != nullptr && nested->isActiveAndEnabled() && nested->isDrawingRoot()) {
      done.stops = true;
      return;
    }
  }
  done.childCount = transform.childCount();
  for (int32_t i = 0; i < transform.childCount(); ++i) {
    if (const Transform* child = transform.GetChild(i)) RecordNode(*child, root);
  }
}

// The recorded kind chooses the cast, so the caller must have matched the component's address with
// the part's first.
bool CanvasDrawerWatch::SamePart(const Part& part, const Component& component,
                                 const std::vector<Look>& looks) {
  switch (part.kind) {
    case Kind::Other:
      return true;
    case Kind::Graphic: {
      const auto& graphic = static_cast<const Graphic&>(component);
      return part.running == graphic.isActiveAndEnabled() && SameLook(looks[part.look], graphic);
    }
    case Kind::Mask: {
      const auto& mask = static_cast<const Mask&>(component);
      return part.running == mask.isActiveAndEnabled() && part.flag == mask.showMaskGraphic &&
             part.maskEnabled == mask.MaskEnabled() && part.shape == mask.graphic();
    }
    case Kind::RectMask: {
      const auto& rectMask = static_cast<const RectMask2D&>(component);
      return part.running == rectMask.isActiveAndEnabled() && Same(part.clip, rectMask.clipRect());
    }
    case Kind::Group: {
      const auto& group = static_cast<const CanvasGroup&>(component);
      return part.running == group.isActiveAndEnabled() && Same(part.alpha, group.alpha()) &&
             part.ignoreParents == group.ignoreParentGroups();
    }
    case Kind::Canvas: {
      const auto& canvas = static_cast<const Canvas&>(component);
      return part.running == canvas.isActiveAndEnabled() && part.flag == canvas.overrideSorting();
    }
  }
  return false;
}

// The cursor enters at this node and, on success, leaves just past its whole subtree. For a root
// with children A and C, where A has a child B, the order is root, A, B, C: checking A moves it
// from 1 to 3, which is C. After a failure its position means nothing, as the whole check ends.
bool CanvasDrawerWatch::CheckNode(size_t& index, const Canvas& root) const {
  const Node& node = nodes_[index++];
  const SceneObject* object = node.transform->sceneObject();
  if (object == nullptr) return false;
  const bool active =
      node.transform == root.transform() ? object->activeInHierarchy() : object->activeSelf();
  if (active != node.active) return false;
  if (!node.active) return true;
  const std::vector<Component*>& components = object->components();
  // Equal counts must come first, since they keep components[i] within range below.
  if (components.size() != node.partCount) return false;
  for (uint32_t i = 0; i < node.partCount; ++i) {
    const Part& part = parts_[node.firstPart + i];
    // The address is compared before SamePart reads the component through the recorded kind.
    if (components[i] != part.component || !SamePart(part, *components[i], looks_)) return false;
  }
  // The matrix leads to world space, so a moved parent shows up here even if that parent kept no
  // pose of its own.
  if (node.placed && (!Same(node.toWorld, node.transform->localToWorldMatrix()) ||
                      !Same(node.rect, RectOf(*node.transform)))) {
    return false;
  }
  if (node.stops) return true;
  if (node.transform->childCount() != node.childCount) return false;
  // Each child is compared with the one recorded before it is looked into, so that only
  // objects still in the hierarchy are read.
  for (int32_t i = 0; i < node.childCount; ++i) {
    if (index >= nodes_.size() || node.transform->GetChild(i) != nodes_[index].transform)
      return false;
    if (!CheckNode(index, root)) return false;
  }
  return true;
}

bool CanvasDrawerWatch::Unchanged(const Canvas& canvas) const {
  // The emptiness test must precede front(). Comparing the root keeps a recording of one canvas
  // from answering for another.
  if (!recorded_ || volatile_ || nodes_.empty() || nodes_.front().transform != canvas.transform())
    return false;
  if (!Same(above_, CanvasGroup::ResolveAbove(canvas.transform()).alpha)) return false;
  size_t index = 0;
  // The walk must also have used up every recorded node.
  return CheckNode(index, canvas) && index == nodes_.size();
}

}  // namespace engine::gl
