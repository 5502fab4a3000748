/*
 * Lists two mask draws for each live renderer, one per material, and the three composites that
 * colour the result.
 */
#include "interaction/SelectionOutline.h"

namespace Quorvanta::InteractionSystem {

std::vector<HighlightEffect::MaskDraw> SelectionOutline::MaskDraws() const {
  std::vector<MaskDraw> draws;
  for (const auto& renderer : objectRenderers) {
    if (!renderer) continue;
    draws.push_back(
        {renderer.get(), m_highlightMaterial.get(), static_cast<int>(SortingType::DepthFilter)});
    draws.push_back({renderer.get(), m_secondaryMaterial.get(), kObscuredPass});
  }
  return draws;
}

std::vector<HighlightEffect::Composite> SelectionOutline::Composites() const {
  // The secondary mask serves twice, first for the hidden outline and then, with the flag set, for
  // the hidden geometry.
  return {{m_highlightMaterial.get(), m_correctColor},
          {m_secondaryMaterial.get(), obscuredOutlineColor},
          {m_secondaryMaterial.get(), obscuredGeometryColor, true}};
}

}  // namespace Quorvanta::InteractionSystem
