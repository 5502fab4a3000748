#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/CanvasStencil.h"
#include "engine/ui/text/Text.h"

namespace engine {
class Canvas;
class Component;
class Graphic;
class Sprite;
class Texture;
class Transform;
}  // namespace engine

namespace engine::gl {

// What a canvas's draw lists were built from: the objects the canvas walk visited, their
// activation, components, enabled states and children in order, and for each graphic, mask
// and canvas group the values its drawing reads (pose, rectangle, colours, sprite and
// texture, image settings, a text's layout key, stencil settings, alpha). When all of them
// read the same, a new build would make the same vertices and batches, so the last ones
// can be drawn again. Values are compared bit for bit.
class CanvasDrawerWatch {
 public:
  // Records the canvas (a drawing root) as the walk would visit it now; a volatile mark
  // made since the last Clear stays.
  void Record(const Canvas& canvas);
  // True when nothing recorded has changed (false when nothing is recorded).
  bool Unchanged(const Canvas& canvas) const;
  // Marks the recording as never unchanged (something drawn depends on more than it keeps).
  void MarkVolatile() { volatile_ = true; }
  void Clear();

 private:
  enum class Kind : uint8_t { Other, Graphic, Mask, RectMask, Group, Canvas };
  // A graphic's drawn values.
  struct Look {
    enum class Kind : uint8_t { Other, Text, Image, Raw };
    Kind kind = Kind::Other;
    Color color, tint;
    bool cull = false;
    const void* material = nullptr;
    CanvasStencil stencil;
    const void* sprite = nullptr;
    const Texture* texture = nullptr;
    int32_t textureWidth = 0, textureHeight = 0;
    Rect spriteRect, uvRect;
    int32_t type = 0, fillMethod = 0, fillOrigin = 0;
    bool preserveAspect = false, fillCenter = false, fillClockwise = false;
    float fillAmount = 0, pixelsPerUnit = 0, pixelsPerUnitMultiplier = 0;
    Text::DrawKey text;
  };
  struct Part {
    const Component* component = nullptr;
    Kind kind = Kind::Other;
    bool running = false;
    bool flag = false;         // mask: shows its graphic; canvas: overrides sorting
    bool maskEnabled = false;  // mask: clips
    bool ignoreParents = false;
    float alpha = 0;
    const Graphic* shape = nullptr;  // mask: the graphic it clips by
    Rect clip;                       // rectangular mask: its rectangle
    uint32_t look = 0;               // graphic: index into looks_
  };
  struct Node {
    const Transform* transform = nullptr;
    bool active = false;
    bool stops = false;  // inactive, or a nested canvas drawn as its own root
    uint32_t firstPart = 0, partCount = 0;
    int32_t childCount = 0;
    bool placed = false;  // pose and rectangle kept (it draws or clips)
    Matrix4x4 toWorld;
    Rect rect;
  };
  void RecordNode(const Transform& transform, const Canvas& root);
  bool CheckNode(size_t& index, const Canvas& root) const;
  static Look LookOf(const Graphic& graphic);
  static bool SameLook(const Look& a, const Graphic& graphic);
  static bool SamePart(const Part& part, const Component& component,
                       const std::vector<Look>& looks);

  std::vector<Node> nodes_;
  std::vector<Part> parts_;
  std::vector<Look> looks_;
  float above_ = 1.0f;  // the alpha of the canvas groups above the canvas
  bool recorded_ = false;
  bool volatile_ = false;
};

}  // namespace engine::gl
