/*
 * Registers the bundle root's record with the reflection system and keeps its list of object
 * records free of duplicates. Only the bundle name is registered as a field.
 */
#include "core/RootSaver.h"

#include <algorithm>

#include "core/SaveComponent.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(RootSaver) {
  engine::RegisterClass<RootSaver>("RootSaver", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("myAssetBundleName", &RootSaver::myAssetBundleName);
}

bool RootSaver::addSaveComponent(SaveComponent* record) {
  // A linear search over the references, so each addition costs time in proportion to the list's
  // length.
  const bool listed = std::any_of(myObjects.begin(), myObjects.end(),
                                  [&](const engine::Ref<SaveComponent>& r) { return r == record; });
  if (listed) return false;
  myObjects.emplace_back(record);
  return true;
}

}  // namespace Quorvanta
