#pragma once

#include "engine/math/Color.h"

namespace engine {

// What a graphic hands the renderer besides its own colour: a tint that colour
// cross-fades animate (multiplied with the graphic's colour when drawn), and a cull flag.
class CanvasRenderer {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& value) { color_ = value; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float value) { color_.a = value; }
  bool cull = false;

 private:
  Color color_ = Color::white;
};

}  // namespace engine
