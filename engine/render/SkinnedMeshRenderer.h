#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh deformed by bones and blend shapes. Blend-shape weights (0..100 by
// convention, not clamped) are kept per shape index of the mesh.
class SkinnedMeshRenderer final : public Renderer {
 public:
  QV_CLONEABLE(SkinnedMeshRenderer)

  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void sharedMesh(Mesh* value) { sharedMesh_ = Ref<Mesh>(value); }
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;
  bool updateWhenOffscreen = false;

  // 0 for a shape index the mesh does not have.
  float GetBlendShapeWeight(int index) const;
  // Ignored (logged) for a shape index the mesh does not have.
  void SetBlendShapeWeight(int index, float weight);

  // The mesh's bounds unless set.
  Bounds localBounds() const override;
  void localBounds(const Bounds& value);

  void RemapRefs(const RefRemap& remap) override;

 private:
  Ref<Mesh> sharedMesh_;
  std::vector<float> weights_;
  bool hasLocalBounds_ = false;
  Bounds localBounds_;
};

}  // namespace engine
