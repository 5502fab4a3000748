#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {

class RootSaver;

// The record on one object of an asset bundle's object tree: where it comes from, its
// local pose and names, and ids for its components.
class SaveComponent : public engine::Behaviour {
 public:
  engine::Ref<RootSaver> myRoot;
  std::string BundleName;
  engine::Vector3 LocalPosition = engine::Vector3(0.0f, 0.0f, 0.0f);
  engine::Vector3 LocalScale = engine::Vector3(0.0f, 0.0f, 0.0f);
  engine::Quaternion localRotation = engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
  std::string OriginalName;
  std::string UniqueName;
  int32_t id = -1;
  tsl::ordered_map<const engine::Component*, int32_t> ComponentRegistry;

  void setAssetBundle(std::string name) { BundleName = std::move(name); }
  // Keeps the object's local position, scale and rotation.
  void setTranformData();
  int32_t getId() const { return id; }
  // True while no unique name is set.
  bool HasUniqueName() const { return UniqueName.empty(); }
  // Keeps the object's name in OriginalName and renames it to that name followed by `i`.
  void setName(int32_t i);
};

}  // namespace Quorvanta
