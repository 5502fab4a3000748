/*
 * Turns the blur's settings into one recorded render step; no pixels are touched here.
 */
#include "engine/render/BlurEffect.h"

#include <algorithm>

#include "engine/render/Graphics.h"

namespace engine {

void BlurEffect::Run(RenderTexture* source, RenderTexture* destination) const {
  RenderStep step;
  step.kind = RenderStep::Kind::Blur;
  step.source = source;
  step.target = destination;
  step.shaderName = shaderName;
  // The public fields can hold anything, so limits are applied to the step and the fields stay as
  // set.
  step.iterations = std::clamp(iterations, 1, 4);
  step.downsample = std::clamp(downsample, 0, 2);
  step.spread = std::clamp(blurSize, 0.0f, 10.0f);
  Graphics::Record(std::move(step));
}

}  // namespace engine
