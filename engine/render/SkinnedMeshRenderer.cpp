/*
 * Stores blend-shape weights and bounds for a skinned mesh. Weights are checked against the mesh
 * when set, and the bounds come from the mesh until a value overrides them.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"

namespace engine {

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  // A valid shape whose weight was never set may lie past the end, and reads as 0.
  if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const Mesh* mesh = sharedMesh_.get();
  if (mesh == nullptr || index < 0 || index >= mesh->blendShapeCount()) {
    Log::ErrorFormat("SkinnedMeshRenderer {0}: no blend shape {1}", name(), index);
    return;
  }
  // Grows only as far as needed: setting shape 3 first makes four entries, with 0 to 2 at zero.
  if (weights_.size() <= static_cast<std::size_t>(index)) weights_.resize(index + 1u, 0.0f);
  weights_[static_cast<std::size_t>(index)] = weight;
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_) return localBounds_;
  const Mesh* mesh = sharedMesh_.get();
  return mesh != nullptr ? mesh->bounds() : Bounds();
}

void SkinnedMeshRenderer::localBounds(const Bounds& value) {
  localBounds_ = value;
  hasLocalBounds_ = true;
}

void SkinnedMeshRenderer::RemapRefs(const RefRemap& remap) {
  Renderer::RemapRefs(remap);
  remap(bones);
  remap(rootBone);
}

}  // namespace engine
