#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphics/Graphic.h"

namespace engine {

// One glyph of a vector-image font: its name, its code point (hexadecimal) and the font
// by resource path.
struct VectorImageData {
  std::string name;
  std::string code;
  std::string font;

  // A code point is set.
  bool ContainsData() const { return !code.empty(); }
};

// A graphic that draws one vector-image glyph, scaled to its rectangle.
class VectorImage : public Graphic {
 public:
  QV_CLONEABLE(VectorImage)

  std::shared_ptr<VectorImageData> vectorImageData;
};

}  // namespace engine
