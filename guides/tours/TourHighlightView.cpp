/*
 * Draws the tour highlight: a half-transparent shade over the interface with a circle and a
 * rectangle cut out of it. Build creates the three nested parts once and leaves them inactive;
 * until it has run, Sync does nothing. LateUpdate then hands the controller's highlight state to
 * Sync, which compares it with the copy it kept and, on a change, ends the running tweens and
 * starts the ones the state lists through Animate. The end of a hide fade is reported to the
 * controller and synced at once.
 */
#include "guides/tours/TourHighlightView.h"

#include <string>

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

QV_REGISTER_TYPES(TourHighlightView) {
  engine::RegisterClass<TourHighlightView>(
      "Quorvanta.UI.ResourceUI.InteractionHelper.TourHighlightView", kSystemModule, registry);
}

namespace {

using engine::Vector2;
using Tween = InteractionHelperController::HighlightTween;

int32_t Comparison(const std::string& name) {
  return name == "Equal" ? 3 : name == "Always" ? 8 : 0;
}

// "Keep" has no branch of its own: it gives 0, as an unknown name does.
int32_t Operation(const std::string& name) {
  return name == "Replace" ? 2 : 0;
}

// A copy of the default UI material carrying the stencil values by name.
engine::Material* StencilMaterial(const StencilValues& v) {
  engine::Material* material = engine::Material::Create("UI/Default");
  if (material == nullptr) return nullptr;
  material->SetInt("_StencilComp", Comparison(v.comparison));
  material->SetInt("_Stencil", v.reference);
  material->SetInt("_StencilOp", Operation(v.operation));
  material->SetInt("_StencilReadMask", v.readMask);
  material->SetInt("_StencilWriteMask", v.writeMask);
  material->SetInt("_ColorMask", v.colorWriteMask);
  material->SetInt("_UseUIAlphaClip", v.alphaClip ? 1 : 0);
  material->SetColor("_Color", engine::Color(v.r, v.g, v.b, v.a));
  return material;
}

engine::Sprite* CircleMask() {
  const auto bytes = engine::Resources::LoadBytes("CircleMask.png");
  if (!bytes) return nullptr;
  engine::Texture2D* texture = engine::Texture2D::Decode(*bytes);
  if (texture == nullptr) return nullptr;
  return engine::Sprite::Create(texture,
                                engine::Rect(0, 0, static_cast<float>(texture->width()),
                                             static_cast<float>(texture->height())),
                                Vector2(0.5f, 0.5f));
}

engine::RectTransform* MakePart(const char* name, engine::Transform* parent, Vector2 anchor,
                                engine::Image** image) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  const int32_t ui = engine::Layers::NameToLayer("UI");
  // A negative index means there is no "UI" layer, and the object then keeps the layer it was
  // created with.
  if (ui >= 0) object->layer(ui);
  // The cast is unchecked, so CreateUIObject has to return an object whose transform is a
  // RectTransform.
  auto* rect = static_cast<engine::RectTransform*>(object->transform());
  rect->localPosition(engine::Vector3());
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(Vector2(0.5f, 0.5f));
  rect->sizeDelta(Vector2());
  *image = object->AddComponent<engine::Image>();
  return rect;
}

// A curve name not listed here runs linearly.
engine::Ease EaseOf(const std::string& curve) {
  if (curve == "ease-in-out cubic") return engine::Ease::InOutCubic;
  if (curve == "ease-out cubic") return engine::Ease::OutCubic;
  if (curve == "ease-in quintic") return engine::Ease::InQuint;
  return engine::Ease::Linear;
}

}  // namespace

void TourHighlightView::Build(engine::Transform* root) {
  // A second call stops here, so the parts are not created twice.
  if (circle || root == nullptr) return;
  engine::Image* circleImage = nullptr;
  // Anchored to the root's lower-left corner, the origin from which layout.position is measured.
  circle = MakePart(kCircleName, root, Vector2(0.0f, 0.0f), &circleImage);
  auto* canvas = circle->sceneObject()->AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  canvas->sortingOrder(kSortingOrder);
  canvGrp = circle->sceneObject()->AddComponent<engine::CanvasGroup>();
  canvGrp->alpha(0.0f);
  // Pointer input passes through the overlay to the controls beneath it.
  canvGrp->blocksRaycasts(false);
  circleImage->sprite(CircleMask());
  circleImage->material(StencilMaterial(CutoutStencil()));
  engine::Image* rectangleImage = nullptr;
  rectangle = MakePart(kRectangleName, circle.get(), Vector2(0.5f, 0.5f), &rectangleImage);
  rectangleImage->material(StencilMaterial(CutoutStencil()));
  engine::Image* shadeImage = nullptr;
  // The shade hangs below the moving circle, so its offset has to cancel the circle's position for
  // it to stay centred on the root. With a root of 800 by 600 and the circle at (200, 150),
  // shadePosition is (200, 150), and the two add up to the root's centre at (400, 300).
  shade = MakePart(kShadeName, rectangle.get(), Vector2(0.5f, 0.5f), &shadeImage);
  shadeImg = shadeImage;
  // Reference 2 under read mask 1 compares as 0, which fails where the cut-outs have written 1 and
  // passes where the lowest bit is still 0.
  shadeImg->material(StencilMaterial(ShadeStencil()));
  shadeImg->color(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
  // Sync tells a highlight that is coming up by the circle being inactive, so the parts must start
  // that way.
  SetActive(false);
}

void TourHighlightView::SetActive(bool on) {
  for (auto* part : {circle.get(), rectangle.get(), shade.get()})
    if (part != nullptr) part->sceneObject()->SetActive(on);
}

void TourHighlightView::LateUpdate() {
  Sync(InteractionHelperController::highlight());
}

void TourHighlightView::Sync(const InteractionHelperController::Highlight& h) {
  if (!circle || !h.inited) return;
  // The first call counts as a change because seen_ holds no state yet. In later frames an
  // unchanged state returns before the running tweens are touched.
  const bool changed = !synced_ || h.tweens != seen_.tweens || h.active != seen_.active ||
                       h.alpha != seen_.alpha || h.fadingOut != seen_.fadingOut ||
                       h.layout.position != seen_.layout.position ||
                       h.layout.circleSize != seen_.layout.circleSize ||
                       h.layout.innerSize != seen_.layout.innerSize;
  if (!changed) return;
  // Read before SetActive(true) below, after which the circle would no longer look new. The member
  // copy is for Animate, which sizes a new rectangle differently.
  const bool comingUp = h.active && !circle->sceneObject()->activeSelf();
  comingUp_ = comingUp;
  seen_ = h;
  synced_ = true;
  auto& tweens = engine::TweenManager::Instance();
  // Ended before new ones start, so that two tweens do not write the same position, size or alpha.
  for (int32_t id : running_)
    tweens.End(id);
  running_.clear();
  if (!h.active) {
    SetActive(false);
    return;
  }
  if (comingUp) {
    // Placed at once, grown and faded in by the animations.
    SetActive(true);
    // The tweens read their start from the current values, so a highlight coming up is put in
    // place first and set to zero size and alpha; otherwise it would slide and shrink from where
    // it last stood.
    circle->anchoredPosition(h.layout.position);
    shade->anchoredPosition(h.layout.shadePosition);
    // The shade's two anchors coincide, so sizeDelta is its whole size and has to equal the root's
    // to cover it.
    if (auto* root = dynamic_cast<engine::RectTransform*>(circle->parent()))
      shade->sizeDelta(root->rect().size());
    circle->sizeDelta(Vector2());
    rectangle->sizeDelta(Vector2());
    canvGrp->alpha(0.0f);
  }
  for (const Tween& tween : h.tweens)
    Animate(tween, h.layout, h.alpha);
}

void TourHighlightView::Animate(const Tween& tween, const HighlightLayout& layout, float alpha) {
  auto& tweens = engine::TweenManager::Instance();
  const bool circleShape = layout.shape == HighlightShape::Circle;
  engine::Ref<engine::RectTransform> part;
  Vector2 to;
  bool position = false;
  if (tween.value == "circle position") {
    part = circle;
    to = layout.position;
    position = true;
  } else if (tween.value == "shade position") {
    part = shade;
    to = layout.shadePosition;
    position = true;
  } else if (tween.value == "circle size") {
    part = circle;
    // A rectangle comes up with the outer cut-out as large as the inner one.
    to = !circleShape && comingUp_ ? layout.innerSize : layout.circleSize;
  } else if (tween.value == "rectangle size") {
    part = rectangle;
    to = layout.innerSize;
  }
  // Alpha belongs to the canvas group and not to one of the parts, so it is handled apart and
  // returns before the check for a part.
  if (tween.value == "alpha") {
    engine::Ref<engine::CanvasGroup> group = canvGrp;
    engine::Ref<TourHighlightView> self(this);
    const bool hiding = alpha == 0.0f;
    engine::TweenSpec<float> spec;
    if (hiding) {
      spec.from = 1.0f;  // the hide fade always starts from full
    } else {
      // A fade towards a visible alpha goes on from the present value, so a highlight caught
      // halfway does not jump.
      spec.fromCurrent = [group] { return group ? group->alpha() : 0.0f; };
    }
    spec.to = alpha;
    spec.duration = tween.duration;
    spec.delay = tween.delay;
    spec.ease = EaseOf(tween.curve);
    spec.onUpdate = [group](float a) {
      if (group) group->alpha(a);
    };
    if (hiding) {
      // Syncing right here applies the state FinishHideFade leaves without waiting for the next
      // LateUpdate. The view is tested because it may be gone when the fade ends.
      spec.onComplete = [self] {
        InteractionHelperController::FinishHideFade();
        if (self) self->Sync(InteractionHelperController::highlight());
      };
    }
    spec.owner = this;
    // The id is kept so that the next change can end this tween.
    running_.push_back(tweens.Start(spec));
    return;
  }
  // A value name that matched none of the cases above left `part` empty, and such a tween is
  // skipped.
  if (!part) return;
  engine::TweenSpec<Vector2> spec;
  // The `position` flag chooses the property both here and in onUpdate, so a tween starts from the
  // same property it writes.
  spec.fromCurrent = [part, position] {
    if (!part) return Vector2();
    return position ? part->anchoredPosition() : part->sizeDelta();
  };
  spec.to = to;
  spec.duration = tween.duration;
  spec.delay = tween.delay;
  spec.ease = EaseOf(tween.curve);
  spec.onUpdate = [part, position](Vector2 value) {
    if (!part) return;
    if (position) {
      part->anchoredPosition(value);
    } else {
      part->sizeDelta(value);
    }
  };
  spec.owner = this;
  running_.push_back(tweens.Start(spec));
}

// Covers the five references Build fills; a further reference field would need its own line here.
void TourHighlightView::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(circle);
  remap(rectangle);
  remap(shade);
  remap(canvGrp);
  remap(shadeImg);
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
