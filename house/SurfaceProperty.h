#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

namespace Quorvanta::House {

class IModHouseModel;

// A named set of four materials (by material name) with their tilings.
class SurfaceProperty {
 public:
  SurfaceProperty() = default;
  explicit SurfaceProperty(int32_t id);

  std::string propertyName = "PropertyName";
  int32_t UID = 0;
  std::optional<std::string> InteriorMaterial;
  std::optional<std::string> ExteriorMaterial;
  std::optional<std::string> TopMaterial;
  std::optional<std::string> SideCapMaterial;
  engine::Vector2 InteriorTiling{1.0f, 1.0f};
  engine::Vector2 ExteriorTiling{1.0f, 1.0f};
  engine::Vector2 TopTiling{1.0f, 1.0f};
  engine::Vector2 SideCapTiling{1.0f, 1.0f};
  engine::Color interiorColor{0.0f, 0.0f, 1.0f, 0.5f};
  engine::Color exteriorColor{1.0f, 1.0f, 1.0f, 0.5f};

  engine::Ref<IModHouseModel> myModel;

  engine::Material* getInteriorMat() const { return getTexture(InteriorMaterial); }
  engine::Material* getExteriorMat() const { return getTexture(ExteriorMaterial); }
  engine::Material* getTopMat() const { return getTexture(TopMaterial); }
  engine::Material* getSideMat() const { return getTexture(SideCapMaterial); }
  // The built material of the model's first material record named so, else of its
  // default record. No name matches no record.
  engine::Material* getTexture(const std::optional<std::string>& name) const;
};

}  // namespace Quorvanta::House
