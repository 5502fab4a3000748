#pragma once

#include "ui/style/icons/FontAwesomeSolidEnum.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The look shared by the parts of the resource bar: a framed face, an icon column at the
// face's left and a caption beside it. Every part is anchored to its parent, so it follows
// the size the bar's layout gives the part.
class BarFace {
 public:
  // Width of the icon column, its inset included.
  static constexpr float kIconColumn = 58.0f;
  // Inset of a caption from the face's right edge.
  static constexpr float kCaptionRight = 5.0f;

  // A grey edge round a light face, stretched over `parent` and drawn behind its other
  // parts; returns the face, which takes presses.
  static engine::Image* AddFrame(engine::SceneObject& parent);
  // Stretches `rect` over its parent with these insets from the edges.
  static void Stretch(engine::RectTransform& rect, float left, float bottom, float right,
                      float top);
  // The icon column at the left of its parent, the icon square in it.
  static void PlaceIcon(engine::RectTransform& rect);
  // A caption from `left` in to kCaptionRight from the right, centred on the height.
  static void PlaceCaption(engine::Text& caption, float left);
  // A solid-face glyph filling the icon column of `parent`.
  static engine::SceneObject* AddGlyph(engine::Transform* parent, FontAwesomeSolidEnum icon);
};

}  // namespace Quorvanta::UI::ResourceUI
