/*
 * Highlights chosen renderers in screen space: they are drawn into a mask, the mask is blurred,
 * and the materials are then composited with the camera's picture. OnRenderImage runs this
 * sequence and asks the subclass for two lists, MaskDraws for what enters the mask and Composites
 * for the materials and colours of the final blits. Awake has to run first, since it creates the
 * material, the blur and the mask size used by each frame. HighlightsEffects serves one renderer,
 * while HighlightsFX serves a list and adds a second material.
 */
#include "interaction/HighlightEffect.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Screen.h"
#include "interaction/EffectShaders.h"

namespace Quorvanta::InteractionSystem {

namespace {

constexpr const char* kOccludeMap = "_OccludeMap";

}  // namespace

// Copies settings and renderer references only. The materials, blur, command buffer, occluders and
// mask size are left for the copy's own Awake, so two effects do not share a material whose map
// and colour are rewritten every frame.
HighlightEffect::HighlightEffect(const HighlightEffect& other)
    : engine::ImageEffect(other),
      objectRenderer(other.objectRenderer),
      toolRenderer(other.toolRenderer),
      m_selectionType(other.m_selectionType),
      m_sortingType(other.m_sortingType),
      m_fillType(other.m_fillType),
      m_resolution(other.m_resolution),
      m_occludersTag(other.m_occludersTag),
      m_incorrectColor(other.m_incorrectColor),
      m_activeColor(other.m_activeColor),
      m_correctColor(other.m_correctColor),
      m_currentColor(other.m_currentColor) {}

void HighlightEffect::SetColor(int32_t colorId, bool isPrimary) {
  (void)isPrimary;
  // Ids 0, 1 and 2 pick the active, correct and incorrect colour; any other id gives a colour with
  // zero alpha. The choice reaches the screen through HighlightsEffects::Composites, while
  // HighlightsFX reads the correct and incorrect colours directly.
  switch (colorId) {
    case 0:
      m_currentColor = m_activeColor;
      break;
    case 1:
      m_currentColor = m_correctColor;
      break;
    case 2:
      m_currentColor = m_incorrectColor;
      break;
    default:
      m_currentColor = engine::Color(0, 0, 0, 0);
      break;
  }
}

void HighlightEffect::Awake() {
  // Registration comes before Material::Create, which asks for a shader by name.
  RegisterEffectShaders();
  m_renderBuffer = engine::CommandBuffer();
  m_renderBuffer.name = "Highlights";
  m_highlightMaterial = engine::Material::Create(kHighlightShader);
  // Occluders are gathered once, so an object tagged after this point is not included.
  m_occluders.clear();
  if (!m_occludersTag.empty()) {
    for (engine::SceneObject* object : engine::SceneObject::FindObjectsWithTag(m_occludersTag))
      if (auto* renderer = object->GetComponent<engine::Renderer>())
        m_occluders.emplace_back(renderer);
  }
  auto* blur = sceneObject()->AddComponent<engine::BlurEffect>();
  blur->shaderName = kBlurShader;
  blur->enabled(false);  // run by hand on the mask
  m_blur = blur;
  // The enum value doubles as the divisor: a value of 2 on a 1920 by 1080 screen gives a mask of
  // 960 by 540. Zero or less becomes 1, which avoids a division by zero. The size is not computed
  // again when the screen changes.
  const int divisor = static_cast<int>(m_resolution) > 0 ? static_cast<int>(m_resolution) : 1;
  m_RTWidth = engine::Screen::width() / divisor;
  m_RTHeight = engine::Screen::height() / divisor;
}

void HighlightEffect::OnRenderImage(engine::RenderTexture* source,
                                    engine::RenderTexture* destination) {
  using engine::RenderTexturePool;
  const auto format = engine::RenderTextureFormat::ARGB32;
  // The sorting type is used directly as a pass index, as the selection type is in the final
  // blits, so the enum values must match the order of the shader passes.
  const int pass = static_cast<int>(m_sortingType);
  engine::Material* highlight = m_highlightMaterial.get();

  engine::RenderTexture* mask = RenderTexturePool::GetTemporary(m_RTWidth, m_RTHeight, 0, format);
  // The buffer is reused every frame; without clearing it, earlier draws would be repeated.
  m_renderBuffer.Clear();
  m_renderBuffer.SetRenderTarget(mask);
  m_renderBuffer.ClearRenderTarget(false, true, engine::Color(0, 0, 0, 0));
  for (const MaskDraw& draw : MaskDraws())
    m_renderBuffer.DrawRenderer(draw.renderer, draw.material, 0, draw.pass);
  engine::Graphics::ExecuteCommandBuffer(m_renderBuffer);

  engine::RenderTexture* blurred =
      RenderTexturePool::GetTemporary(m_RTWidth, m_RTHeight, 0, format);
  if (m_blur) m_blur->Run(mask, blurred);

  // Occluders are drawn after the blur was taken, so they change the mask alone and the blurred
  // copy keeps the full shape.
  if (!m_occluders.empty()) {
    engine::Graphics::SetRenderTarget(mask);
    for (const auto& occluder : m_occluders)
      if (occluder) engine::Graphics::DrawRenderer(occluder.get(), highlight, 0, pass);
  }

  const auto composites = Composites();
  // The map each outline composite reads: the outline, or with Fill the blurred mask for the
  // primary material (the secondary one keeps what it had).
  engine::RenderTexture* outline = nullptr;
  if (m_fillType == FillType::Outline) {
    outline = RenderTexturePool::GetTemporary(m_RTWidth, m_RTHeight, 0, format);
    // The outline pass takes the blurred mask as its source and reads the sharp mask through the
    // map, so every material gets the mask before the first of these blits.
    for (const Composite& c : composites)
      if (c.material) c.material->SetTexture(kOccludeMap, mask);
    for (const Composite& c : composites)
      if (c.material && !c.shapes)
        engine::Graphics::Blit(blurred, outline, c.material, kOutlinePass);
    // The map changes over only when all outline blits are done; switched earlier, a material
    // would sample the texture it is drawing into.
    for (const Composite& c : composites)
      if (c.material) c.material->SetTexture(kOccludeMap, outline);
    RenderTexturePool::ReleaseTemporary(outline);
  } else if (highlight) {
    highlight->SetTexture(kOccludeMap, blurred);
  }

  for (const Composite& c : composites)
    if (c.material) c.material->SetColor("_Color", c.colour);
  // A material that paints twice (its outline and its shapes) is given its map and colour
  // again before each of its composites; each blit keeps what they were when it was made.
  for (size_t i = 0; i < composites.size(); ++i) {
    const Composite& c = composites[i];
    if (!c.material) continue;
    // Found by comparing material pointers: for materials A, B, A, the first and third composites
    // count as repeated and the second does not.
    bool repeated = false;
    for (size_t j = 0; j < composites.size(); ++j)
      repeated = repeated || (j != i && composites[j].material == c.material);
    // A shapes composite reads the mask itself and took no part in the outline blits.
    if (c.shapes) {
      c.material->SetTexture(kOccludeMap, mask);
    } else if (repeated && outline != nullptr) {
      c.material->SetTexture(kOccludeMap, outline);
    }
    if (repeated) c.material->SetColor("_Color", c.colour);
    engine::Graphics::Blit(source, destination, c.material, static_cast<int>(m_selectionType));
  }

  // Both textures are held until the composites are done, because those may sample them: the
  // blurred one under Fill, the mask for shapes.
  RenderTexturePool::ReleaseTemporary(blurred);
  RenderTexturePool::ReleaseTemporary(mask);
}

std::vector<HighlightEffect::MaskDraw> HighlightsEffects::MaskDraws() const {
  // With no renderer the mask stays cleared, but the composites still run.
  if (!objectRenderer) return {};
  return {{objectRenderer.get(), m_highlightMaterial.get(), static_cast<int>(m_sortingType)}};
}

std::vector<HighlightEffect::Composite> HighlightsEffects::Composites() const {
  return {{m_highlightMaterial.get(), m_currentColor}};
}

void HighlightsFX::Awake() {
  // The base step goes first because it registers the shaders, among them the one the second
  // material needs.
  HighlightEffect::Awake();
  m_secondaryMaterial = engine::Material::Create(kSecondaryShader);
}

std::vector<HighlightEffect::MaskDraw> HighlightsFX::MaskDraws() const {
  std::vector<MaskDraw> draws;
  // The list position picks the material, not the number of renderers drawn: in a list of null, A,
  // B, both A and B use the secondary material and nothing is drawn with the primary one.
  for (size_t i = 0; i < objectRenderers.size(); ++i) {
    if (!objectRenderers[i]) continue;
    draws.push_back({objectRenderers[i].get(),
                     i == 0 ? m_highlightMaterial.get() : m_secondaryMaterial.get(),
                     static_cast<int>(m_sortingType)});
  }
  return draws;
}

std::vector<HighlightEffect::Composite> HighlightsFX::Composites() const {
  // Must stay in step with MaskDraws: the primary material, used for entry 0, gets the correct
  // colour, and the secondary one, used for the rest, gets the incorrect colour.
  return {{m_highlightMaterial.get(), m_correctColor},
          {m_secondaryMaterial.get(), m_incorrectColor}};
}

// HighlightEffect itself is not registered as a class: the two concrete effects name Behaviour as
// their base, so none of its settings become fields through it.
QV_REGISTER_TYPES(HighlightEffect) {
  engine::RegisterEnum<HighlightType>("Quorvanta.InteractionSystem.HighlightType", kSystemModule,
                                      registry)
      .Value("Glow", HighlightType::Glow)
      .Value("Solid", HighlightType::Solid);
  engine::RegisterEnum<SortingType>("Quorvanta.InteractionSystem.SortingType", kSystemModule,
                                    registry)
      .Value("Overlay", SortingType::Overlay)
      .Value("DepthFilter", SortingType::DepthFilter);
  engine::RegisterEnum<FillType>("Quorvanta.InteractionSystem.FillType", kSystemModule, registry)
      .Value("Fill", FillType::Fill)
      .Value("Outline", FillType::Outline);
  engine::RegisterEnum<RTResolution>("Quorvanta.InteractionSystem.RTResolution", kSystemModule,
                                     registry)
      .Value("Full", RTResolution::Full)
      .Value("Half", RTResolution::Half)
      .Value("Quarter", RTResolution::Quarter);
  // Only the renderer list is a scene field; the settings keep their defaults.
  engine::RegisterClass<HighlightsEffects>("Quorvanta.InteractionSystem.HighlightsEffects",
                                           kSystemModule, registry)
      .Base<engine::Behaviour>();
  engine::RegisterClass<HighlightsFX>("Quorvanta.InteractionSystem.HighlightsFX", kSystemModule,
                                      registry)
      .Base<engine::Behaviour>()
      .Field("objectRenderers", &HighlightsFX::objectRenderers);
}

}  // namespace Quorvanta::InteractionSystem
