#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What draws something: a list of materials (one per submesh) and world bounds.
// `sharedMaterials` are the assets as assigned; `materials()` gives this renderer its
// own copies, made on first use, so changing them leaves other renderers alone.
class Renderer : public Behaviour {
 public:
  const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void sharedMaterials(std::vector<Ref<Material>> value);
  void sharedMaterials(const std::vector<Material*>& value);
  // The first shared material, or null.
  Material* sharedMaterial() const;
  void sharedMaterial(Material* value);
  // This renderer's own copies of its materials (made on first use).
  std::vector<Material*> materials();
  void materials(const std::vector<Material*>& value) { sharedMaterials(value); }
  Material* material();
  void material(Material* value) { sharedMaterial(value); }

  // World-space bounds of what is drawn: the local bounds carried through the object's
  // transform.
  virtual Bounds bounds() const;
  // Bounds in the object's own space.
  virtual Bounds localBounds() const { return Bounds(); }

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int32_t sortingOrder = 0;
  int32_t sortingLayerID = 0;
  // A renderer is drawn when it is enabled and its object is active.
  bool isVisible() const { return isActiveAndEnabled(); }
  // Drawn and its world bounds lie at least partly inside the view of some enabled
  // camera that draws its layer.
  bool isVisibleToAnyCamera() const;

 protected:
  Renderer() = default;
  Renderer(const Renderer& other);

 private:
  std::vector<Ref<Material>> sharedMaterials_;
  // Which slots hold this renderer's own copies.
  std::vector<bool> ownCopy_;
};

}  // namespace engine
