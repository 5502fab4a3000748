#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace Quorvanta::House {

class IModHouseModel;
class Level;
class SurfaceProperty;

// What walls, floors, roofs, staircases and cutouts share: an id, the surface property
// that gives their materials, and their level.
class Face {
 public:
  virtual ~Face() = default;

  int32_t UID = 0;
  int32_t myProperty = 0;
  std::string LevelName;

  engine::Ref<IModHouseModel> myModel;
  // Never stored.
  std::shared_ptr<SurfaceProperty> tempProperty;

  // The property of `myProperty` (the model's first one when the id is unknown), cached.
  const std::shared_ptr<SurfaceProperty>& getProperty();
  void resetProperty(const std::shared_ptr<SurfaceProperty>& property);
  // Unless -1, `myProperty` becomes the id; then the property is resolved again.
  void resetProperty(int32_t id);
  // The level of `LevelName`, or the model's first level for an empty name.
  std::shared_ptr<Level> getLevel() const;
};

}  // namespace Quorvanta::House
