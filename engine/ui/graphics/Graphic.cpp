/*
 * Keeps a graphic's colour, material and tint, and animates the tint over time. CrossFadeColor
 * either applies a tint at once or records a fade and registers the graphic in the current
 * UIState's list; StepFades then advances the listed graphics and drops the finished ones. Changes
 * of look go through the dirty markers, which raise the version.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UIState.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

// The tint, the running fade and the version are left out, so a copy starts with a white tint and
// no fade.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      raycastTarget(other.raycastTarget),
      color_(other.color_),
      material_(other.material_) {}

void Graphic::RemapRefs(const RefRemap& remap) {
  remap(material_);
}

void Graphic::color(const Color& value) {
  color_ = value;
  SetVerticesDirty();
}

void Graphic::material(Material* value) {
  material_ = value;
  SetMaterialDirty();
}

// Disabled canvases are passed over and the search goes on upwards; null means no enabled canvas
// was found.
Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (Canvas* c : t->sceneObject()->GetComponents<Canvas>()) {
      if (c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

Color Graphic::drawnColor() const {
  Color c = color_ * renderer_.GetColor();
  c.a *= CanvasGroup::Resolve(transform()).alpha;
  return c;
}

bool Graphic::ContainsLocalPoint(const Vector2& localPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(localPoint);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                             bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  const Color current = renderer_.GetColor();
  // Channels not asked for keep their current tint, which is why CrossFadeAlpha can pass white
  // without changing the colour.
  Color goal = current;
  if (useRGB) goal.r = target.r, goal.g = target.g, goal.b = target.b;
  if (useAlpha) goal.a = target.a;
  // Nothing to animate, but a fade already running must still be stopped or it would carry the
  // tint away from the goal.
  if (goal.Equals(current)) {
    fade_.active = false;
    return;
  }
  // This branch keeps zero durations out of StepFade, which divides by the duration.
  if (duration <= 0.0f || !isActiveAndEnabled()) {
    fade_.active = false;
    renderer_.SetColor(goal);
    SetVerticesDirty();
    return;
  }
  fade_ = Fade{true, current, goal, duration, 0.0f, ignoreTimeScale, useRGB, useAlpha};
  detail::AddOnce(detail::UIState::Current().fades, this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

Color Graphic::FadeValue(float t) const {
  return Color::Lerp(fade_.from, fade_.to, t);
}

void Graphic::StepFade(float unscaledDelta, float scaledDelta) {
  if (!fade_.active) return;
  fade_.elapsed += fade_.unscaled ? unscaledDelta : scaledDelta;
  // With a duration of 0.5 and 0.25 elapsed, t is 0.5; overshoot is clamped, so the fade ends
  // exactly on its target.
  const float t = Mathf::Clamp01(fade_.elapsed / fade_.duration);
  renderer_.SetColor(FadeValue(t));
  SetVerticesDirty();
  if (t >= 1.0f) fade_.active = false;
}

void Graphic::OnDisable() {
  // A fade stops where it is when its object is deactivated.
  fade_.active = false;
  detail::RemoveFrom(detail::UIState::Current().fades, this);
}

void Graphic::StepFades() {
  detail::UIState& state = detail::UIState::Current();
  const float unscaled = Time::unscaledDeltaTime();
  const float scaled = Time::deltaTime();
  for (Graphic* g : detail::LiveEntries(state.fades)) {
    if (g->isActiveAndEnabled()) g->StepFade(unscaled, scaled);
  }
  // Finished fades and empty references are removed only after the stepping loop, once the steps
  // have cleared their active flags.
  std::erase_if(state.fades, [](const Ref<Graphic>& g) { return !g || !g->fade_.active; });
}

}  // namespace engine
