#include "core/format/SceneSerializerContract.h"

#include "engine/reflect/AttributeSet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Quorvanta {

SceneSerializerContract::SceneSerializerContract() {
  ExcludeDeclaringType(std::type_index(typeid(engine::Mesh)));
  ExcludeDeclaringType(std::type_index(typeid(engine::Material)));
  // The engine has no font class of its own yet; a registered one goes by this name.
  ExcludeDeclaringType(std::string("engine.Font"));
  ExcludeAttribute(std::string(engine::attributes::kObsolete));
  for (const char* name :
       {"material", "sharedMaterial", "materials", "sharedMaterials", "mesh", "sharedMesh"}) {
    ExcludeName(name, /*ignoreCase=*/true);
  }
}

const SceneSerializerContract& SceneSerializerContract::Instance() {
  static const SceneSerializerContract contract;
  return contract;
}

}  // namespace Quorvanta
