/*
 * Registers the scene record's type and its four serialized fields with the type registry, each
 * field under the same text as its C++ member name.
 */
#include "core/format/SerializedScene.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(SerializedScene) {
  engine::RegisterClass<SerializedScene>("SerializedScene", kSystemModule, registry)
      .Field("name", &SerializedScene::name)
      .Field("gameObjects", &SerializedScene::gameObjects)
      .Field("components", &SerializedScene::components)
      .Field("particleSystems", &SerializedScene::particleSystems);
}

}  // namespace Quorvanta
