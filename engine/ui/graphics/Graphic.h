#pragma once

#include <cstdint>

#include "engine/core/PictureEpoch.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/graphics/CanvasRenderer.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RefRemap;

// Something drawn on a canvas: a colour, a material, whether ray casts can hit it, and
// colour cross-fades. A fade animates the renderer tint (not `color`) from its current
// value to the target over a duration, in scaled or unscaled time; a new fade replaces a
// running one; a duration of 0 sets the tint at once.
class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  virtual void color(const Color& value);
  bool raycastTarget = true;
  // The material set on it, or null for the default one.
  Material* material() const { return material_.get(); }
  void material(Material* value);

  CanvasRenderer& canvasRenderer() { return renderer_; }
  const CanvasRenderer& canvasRenderer() const { return renderer_; }
  // The nearest enabled canvas at or above its object.
  Canvas* canvas() const;
  // The colour it is drawn with: colour x tint, alpha also x the canvas groups' alpha.
  Color drawnColor() const;

  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                      bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool isFading() const { return fade_.active; }

  // True when a point of its local rectangle counts as a hit (the rectangle by default).
  virtual bool ContainsLocalPoint(const Vector2& localPoint) const;
  // Sizes its rectangle to its content, where it has one.
  virtual void SetNativeSize() {}

  // Marks its look or its layout as changed. There is no automatic layout pass: marking
  // only counts, for renderers that redraw on change.
  void SetAllDirty() { Touch(); }
  void SetVerticesDirty() { Touch(); }
  void SetMaterialDirty() { Touch(); }
  void SetLayoutDirty() { ++version_; }
  uint64_t version() const { return version_; }

  void OnDisable() override;
  void RemapRefs(const RefRemap& remap) override;

  // Steps every running fade by the frame's time (the frame loop calls it).
  static void StepFades();

 protected:
  Graphic() = default;
  Graphic(const Graphic& other);

 private:
  struct Fade {
    bool active = false;
    Color from, to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool unscaled = true;
    bool useRGB = true;
    bool useAlpha = true;
  };
  void StepFade(float unscaledDelta, float scaledDelta);
  Color FadeValue(float t) const;

  Color color_ = Color::white;
  Ref<Material> material_;
  CanvasRenderer renderer_;
  Fade fade_;
  void Touch() {
    ++version_;
    detail::PictureChanged();
  }
  uint64_t version_ = 0;
};

}  // namespace engine
