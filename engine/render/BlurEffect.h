#pragma once

#include <string>

#include "engine/render/ImageEffect.h"

namespace engine {

// Blurs a picture: `iterations` passes of the blur shader, on a copy reduced `downsample`
// times by half, each pass spreading its taps by `blurSize` pixels more. Other effects
// run it by hand on their own textures.
class BlurEffect : public ImageEffect {
 public:
  QV_CLONEABLE(BlurEffect)

  std::string shaderName = "Hidden/FastBlur";
  int iterations = 2;     // 1..4
  int downsample = 1;     // 0..2
  float blurSize = 3.0f;  // 0..10

  // Records one blur of source into destination.
  void Run(RenderTexture* source, RenderTexture* destination) const;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    Run(source, destination);
  }
};

}  // namespace engine
