#pragma once

#include <memory>

#include "ui/style/ImageData.h"

namespace engine {
class Graphic;
class Sprite;
struct VectorImageData;
}  // namespace engine

// Putting icons into whatever graphic is at hand.
namespace Quorvanta::UI::GraphicExtension {

// An image or a vector image.
bool IsSpriteOrVectorImage(const engine::Graphic* graphic);
void SetImage(engine::Graphic* graphic, engine::Sprite* sprite);
void SetImage(engine::Graphic* graphic, std::shared_ptr<engine::VectorImageData> glyph);
// A vector image takes vector data, an image sprite data, a font icon icon-font data; any
// other pairing (or no data) leaves the graphic unchanged.
void SetImage(engine::Graphic* graphic, const std::shared_ptr<ImageData>& data);
engine::Sprite* GetSpriteImage(const engine::Graphic* graphic);
std::shared_ptr<engine::VectorImageData> GetVectorImage(const engine::Graphic* graphic);
// The graphic's sprite when it has one, else its vector glyph (possibly none).
std::shared_ptr<ImageData> GetImageData(const engine::Graphic* graphic);

}  // namespace Quorvanta::UI::GraphicExtension
