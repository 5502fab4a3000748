/*
 * Reads and writes the picture shown by a graphic whose concrete type is found by dynamic_cast.
 * The setters do nothing when the cast fails, and the getters then return null, so a null graphic
 * is accepted throughout. The ImageData overload picks the field to copy by both the graphic's
 * type and the data's kind, and GetImageData goes the other way by wrapping what the two getters
 * find.
 */
#include "ui/style/GraphicExtension.h"

#include "engine/render/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/VectorImage.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::UI::GraphicExtension {

bool IsSpriteOrVectorImage(const engine::Graphic* graphic) {
  return dynamic_cast<const engine::Image*>(graphic) != nullptr ||
         dynamic_cast<const engine::VectorImage*>(graphic) != nullptr;
}

void SetImage(engine::Graphic* graphic, engine::Sprite* sprite) {
  if (auto* image = dynamic_cast<engine::Image*>(graphic)) image->sprite(sprite);
}

// A null glyph is assigned like any other and clears the vector image, whereas null ImageData in
// the overload below changes nothing.
void SetImage(engine::Graphic* graphic, std::shared_ptr<engine::VectorImageData> glyph) {
  if (auto* vector = dynamic_cast<engine::VectorImage*>(graphic))
    vector->vectorImageData = std::move(glyph);
}

void SetImage(engine::Graphic* graphic, const std::shared_ptr<ImageData>& data) {
  if (data == nullptr) return;
  if (auto* vector = dynamic_cast<engine::VectorImage*>(graphic)) {
    if (data->imageDataType == ImageDataType::VectorImage)
      vector->vectorImageData = data->vectorImageData;
  } else if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
    if (data->imageDataType == ImageDataType::Sprite) image->sprite(data->sprite.get());
  }
  // Stands outside the chain above, so a font icon is tried whatever the first two casts gave.
  if (auto* icon = dynamic_cast<FontIcon*>(graphic)) {
    if (data->imageDataType == ImageDataType::FontIconImageData)
      icon->SetIcon(data->fontIconImageData);
  }
}

engine::Sprite* GetSpriteImage(const engine::Graphic* graphic) {
  const auto* image = dynamic_cast<const engine::Image*>(graphic);
  return image ? image->sprite() : nullptr;
}

std::shared_ptr<engine::VectorImageData> GetVectorImage(const engine::Graphic* graphic) {
  const auto* vector = dynamic_cast<const engine::VectorImage*>(graphic);
  return vector ? vector->vectorImageData : nullptr;
}

std::shared_ptr<ImageData> GetImageData(const engine::Graphic* graphic) {
  // An Image without a sprite falls through and comes back with kind VectorImage and no data.
  if (engine::Sprite* sprite = GetSpriteImage(graphic)) return std::make_shared<ImageData>(sprite);
  return std::make_shared<ImageData>(GetVectorImage(graphic));
}

}  // namespace Quorvanta::UI::GraphicExtension
