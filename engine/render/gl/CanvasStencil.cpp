/*
 * Reads a graphic's stencil settings from its material, leaving the default wherever the material
 * is null or lacks the property.
 */
#include "engine/render/gl/CanvasStencil.h"

#include "engine/render/Material.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::gl {

CanvasStencil CanvasStencil::Of(const Graphic& graphic) {
  CanvasStencil s;
  const Material* m = graphic.material();
  if (m == nullptr) return s;
  auto read = [m](const char* name, int32_t& into) {
    if (m->HasProperty(name)) into = m->GetInt(name);
  };
  read("_StencilComp", s.comparison);
  read("_Stencil", s.reference);
  read("_StencilOp", s.operation);
  read("_StencilReadMask", s.readMask);
  read("_StencilWriteMask", s.writeMask);
  read("_ColorMask", s.colorMask);
  // Kept as an integer in the material: a missing property and 0 both mean off.
  s.alphaClip = m->HasProperty("_UseUIAlphaClip") && m->GetInt("_UseUIAlphaClip") != 0;
  return s;
}

}  // namespace engine::gl
