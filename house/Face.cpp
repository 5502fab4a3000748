/*
 * Resolves the surface property and the level that a face names by id and by name, looking both up
 * through `myModel`, which must be set first.
 */
#include "house/Face.h"

#include <stdexcept>

#include "house/IModHouseModel.h"
#include "house/Level.h"
#include "house/SurfaceProperty.h"

namespace Quorvanta::House {

const std::shared_ptr<SurfaceProperty>& Face::getProperty() {
  // Writing `myProperty` directly leaves the cached property in use until a `resetProperty` call.
  if (!tempProperty) tempProperty = myModel->getPropertyByID(myProperty);
  return tempProperty;
}

void Face::resetProperty(const std::shared_ptr<SurfaceProperty>& property) {
  tempProperty = property;
  myProperty = property->UID;
}

void Face::resetProperty(int32_t id) {
  if (id != -1) myProperty = id;
  tempProperty = myModel->getPropertyByID(myProperty);
}

std::shared_ptr<Level> Face::getLevel() const {
  LevelSerDict& levels = myModel->getLevelList();
  if (LevelName.empty()) {
    if (levels.Count() == 0) throw std::out_of_range("the house has no level");
    return levels.begin()->second;
  }
  return levels.at(LevelName);
}

}  // namespace Quorvanta::House
