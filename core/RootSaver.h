#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quorvanta {

class SaveComponent;

// The record on the root of an asset bundle's object tree: the bundle's address, the
// highest id handed out in the tree and the tree's per-object records.
class RootSaver : public engine::Behaviour {
 public:
  // Set when the bundle's root is placed in a scene.
  std::string myAssetBundleName;

  void setHighestID(int32_t id) { HighestId = id; }
  int32_t getHighestID() const { return HighestId; }
  // Appends the record; false when it is listed already.
  bool addSaveComponent(SaveComponent* record);
  const std::vector<engine::Ref<SaveComponent>>& objects() const { return myObjects; }

 private:
  int32_t HighestId = 0;
  std::vector<engine::Ref<SaveComponent>> myObjects;
};

}  // namespace Quorvanta
