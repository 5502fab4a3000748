#pragma once

#include "engine/serial/MemberContract.h"

namespace Quorvanta {

// The member contract of the scene JSON format: the default contract of the object
// serializer, less
//  - every member declared by the mesh, material and font types (such an object is
//    written with the members of its bases only);
//  - members carrying the obsolete marker;
//  - members whose name, ignoring case, is "material", "sharedMaterial", "materials",
//    "sharedMaterials", "mesh" or "sharedMesh".
// An excluded member is never written and never read; the object keeps its value.
class SceneSerializerContract final : public engine::MemberFilterContract {
 public:
  SceneSerializerContract();

  // The one shared instance.
  static const SceneSerializerContract& Instance();
};

}  // namespace Quorvanta
