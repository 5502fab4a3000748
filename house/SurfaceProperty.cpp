/*
 * Resolves a surface's material names against its model's material list each time a getter is
 * called, falling back to the default record.
 */
#include "house/SurfaceProperty.h"

#include <string>

#include "house/IModHouseModel.h"
#include "platform/assets/S3Texture.h"

namespace Quorvanta::House {

SurfaceProperty::SurfaceProperty(int32_t id)
    : propertyName("PropertyName" + std::to_string(id)), UID(id) {}

engine::Material* SurfaceProperty::getTexture(const std::optional<std::string>& name) const {
  IModHouseModel* model = myModel.get();
  // Without a model there is no default record either, so the caller gets null.
  if (model == nullptr) return nullptr;
  if (name) {
    for (WebPlatform::S3Texture& record : model->getMaterialList()) {
      if (record.serializedMaterial.name == *name) return record.instancedMaterial.get();
    }
  }
  return model->getDefaultMaterial().instancedMaterial.get();
}

}  // namespace Quorvanta::House
