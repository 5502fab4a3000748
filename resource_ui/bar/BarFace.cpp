/*
 * Lays out and colours the pieces of a bar part by setting anchors and offsets against the parent,
 * so no size is computed in code. AddFrame supplies the background and the one surface that takes
 * presses, while PlaceIcon and PlaceCaption position what lies over it.
 */
#include "resource_ui/bar/BarFace.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// Used on all four sides of the icon: the column of 58 leaves it 58 - 2 * 6 = 46 wide, and a part
// 58 high makes it 46 high too.
constexpr float kIconInset = 6.0f;

// Presses are turned off by default so that an image does not catch them; AddFrame turns them back
// on for the face alone.
void Fill(engine::Image& image, float inset, engine::Color32 color) {
  BarFace::Stretch(*static_cast<engine::RectTransform*>(image.transform()), inset, inset, inset,
                   inset);
  image.color(engine::Color(color));
  image.raycastTarget = false;
}
}  // namespace

// Right and top are negated because offsetMax is measured from the parent's upper right corner,
// where inward is negative. In a parent of 200 by 40, insets of 58, 2, 5 and 2 leave a rect of 137
// by 36.
void BarFace::Stretch(engine::RectTransform& rect, float left, float bottom, float right,
                      float top) {
  rect.anchorMin({0.0f, 0.0f});
  rect.anchorMax({1.0f, 1.0f});
  rect.pivot({0.5f, 0.5f});
  rect.offsetMin({left, bottom});
  rect.offsetMax({-right, -top});
}

engine::Image* BarFace::AddFrame(engine::SceneObject& parent) {
  engine::Image* frame = engine::UIFactory::CreateImage(parent.transform(), "Frame");
  // Siblings are drawn in order, so being first keeps the frame behind an icon or caption added
  // before it.
  frame->transform()->SetAsFirstSibling();
  Fill(*frame, 2.0f, engine::Color32(0x8A, 0x91, 0x99, 0xFF));
  engine::Image* face = engine::UIFactory::CreateImage(frame->transform(), "Face");
  // The face is inset 1 inside the frame, which shows as an edge 1 wide; the face itself starts 2
  // + 1 = 3 in from the part's edge.
  Fill(*face, 1.0f, engine::Color32(0xF3, 0xF5, 0xF7, 0xFF));
  face->raycastTarget = true;  // a press anywhere on the part reaches it
  return face;
}

void BarFace::PlaceIcon(engine::RectTransform& rect) {
  // A square as high as the part, less the insets, at its left edge.
  rect.anchorMin({0.0f, 0.0f});
  // Both anchors have x = 0, so the width is fixed by the offsets while the height follows the
  // parent.
  rect.anchorMax({0.0f, 1.0f});
  rect.pivot({0.0f, 0.5f});
  rect.offsetMin({kIconInset, kIconInset});
  rect.offsetMax({kIconColumn - kIconInset, -kIconInset});
}

void BarFace::PlaceCaption(engine::Text& caption, float left) {
  Stretch(*static_cast<engine::RectTransform*>(caption.transform()), left, 2.0f, kCaptionRight,
          2.0f);
  caption.alignment = engine::TextAnchor::MiddleLeft;
  // A caption breaks its lines itself; the part is made as wide as its longest line.
  caption.enableWordWrapping = false;
  caption.fontSize(14.0f);
  caption.color(engine::Color(engine::Color32(0x1F, 0x29, 0x33, 0xFF)));
  caption.raycastTarget = false;
}

engine::SceneObject* BarFace::AddGlyph(engine::Transform* parent, FontAwesomeSolidEnum icon) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Icon", parent);
  PlaceIcon(*static_cast<engine::RectTransform*>(object->transform()));
  auto* glyph = object->AddComponent<FontIcon>();
  // When the helper gives no icon data the glyph is left without an icon, but the object is still
  // placed, coloured and returned.
  if (auto data = FontAwesomeSolidHelper::GetIcon(icon)) glyph->SetIcon(data->fontIconImageData);
  glyph->color(engine::Color(engine::Color32(0x3A, 0x45, 0x50, 0xFF)));
  glyph->raycastTarget = false;
  return object;
}

}  // namespace Quorvanta::UI::ResourceUI
