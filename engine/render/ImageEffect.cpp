/*
 * Records a Blit without a material, so an effect lacking an override passes its picture on.
 */
#include "engine/render/ImageEffect.h"

#include "engine/render/Graphics.h"

namespace engine {

void ImageEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Graphics::Blit(source, destination);
}

}  // namespace engine
