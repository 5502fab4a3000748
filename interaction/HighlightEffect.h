#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Quorvanta::InteractionSystem {

// The composite pass of a screen-space highlight.
enum class HighlightType : int32_t { Glow = 0, Solid = 1 };
// The pass that draws the highlighted renderers into the mask.
enum class SortingType : int32_t { Overlay = 3, DepthFilter = 4 };
enum class FillType : int32_t { Fill = 0, Outline = 1 };
// Divisor of the screen size for the work textures.
enum class RTResolution : int32_t { Full = 1, Half = 2, Quarter = 4 };

// A camera image effect that paints chosen renderers over the finished picture: their
// shapes go into a mask, which is blurred, cut by the tagged occluders, optionally
// turned into an outline, and composited over the picture in a colour. The subclasses
// choose the renderers and whether a secondary colour takes part.
class HighlightEffect : public engine::ImageEffect {
 public:
  static constexpr const char* kHighlightShader = "Custom/Highlight";
  static constexpr const char* kSecondaryShader = "Custom/Hightlight_Secondary";
  static constexpr const char* kBlurShader = "Hidden/FastBlur";
  static constexpr int kOutlinePass = 2;
  // The mask pass that inks only the parts of a shape that the scene hides (the depth test
  // passes where the shape lies behind what the camera drew).
  static constexpr int kObscuredPass = 5;

  engine::Ref<engine::Renderer> objectRenderer;
  engine::Ref<engine::Renderer> toolRenderer;
  HighlightType m_selectionType = HighlightType::Glow;
  SortingType m_sortingType = SortingType::DepthFilter;
  FillType m_fillType = FillType::Outline;
  RTResolution m_resolution = RTResolution::Full;
  std::string m_occludersTag = "Occluder";
  engine::Color m_incorrectColor = engine::Color(1.0f, 0.0f, 0.0f, 0.65f);
  engine::Color m_activeColor = engine::Color(0.0f, 1.0f, 0.0f, 0.35f);
  engine::Color m_correctColor = engine::Color(0.0f, 1.0f, 0.0f, 0.65f);
  engine::Color m_currentColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  engine::Ref<engine::BlurEffect> m_blur;
  std::vector<engine::Ref<engine::Renderer>> m_occluders;
  engine::Ref<engine::Material> m_highlightMaterial;
  engine::CommandBuffer m_renderBuffer;
  int32_t m_RTWidth = 512;
  int32_t m_RTHeight = 512;

  // m_currentColor: the active colour for 0, the correct one for 1, the incorrect one
  // for 2, transparent otherwise. isPrimary plays no part.
  void SetColor(int32_t colorId, bool isPrimary);
  void ClearCommandBuffers() { m_renderBuffer.Clear(); }

  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

 protected:
  HighlightEffect() = default;
  HighlightEffect(const HighlightEffect& other);

  void Awake() override;

  // One draw into the mask: a renderer with its material and shader pass.
  struct MaskDraw {
    engine::Renderer* renderer = nullptr;
    engine::Material* material = nullptr;
    int pass = 0;
  };
  // One composite over the picture: a material and the colour it paints in, read from the
  // outline (or, with Fill, the blurred mask), or from the mask's plain shapes.
  struct Composite {
    engine::Material* material = nullptr;
    engine::Color colour;
    bool shapes = false;
  };

  // The renderers drawn into the mask.
  virtual std::vector<MaskDraw> MaskDraws() const = 0;
  // The composites, in drawing order; a material may appear more than once.
  virtual std::vector<Composite> Composites() const = 0;
};

// Highlights one renderer, `objectRenderer`, in the colour chosen by SetColor.
class HighlightsEffects : public HighlightEffect {
 public:
  QV_CLONEABLE(HighlightsEffects)

 protected:
  std::vector<MaskDraw> MaskDraws() const override;
  std::vector<Composite> Composites() const override;
};

// Highlights a list of renderers: the first in the correct colour, the others in the
// incorrect colour.
class HighlightsFX : public HighlightEffect {
 public:
  QV_CLONEABLE(HighlightsFX)

  std::vector<engine::Ref<engine::Renderer>> objectRenderers;
  engine::Ref<engine::Material> m_secondaryMaterial;

 protected:
  void Awake() override;
  std::vector<MaskDraw> MaskDraws() const override;
  std::vector<Composite> Composites() const override;
};

}  // namespace Quorvanta::InteractionSystem
