#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvanta {

// The record a scene JSON document is the writing of: the scene's name, every scene
// object (parents before their children), every component other than transforms and
// particle systems, and the particle systems.
class SerializedScene {
 public:
  std::string name;
  std::vector<engine::Ref<engine::SceneObject>> gameObjects;
  std::vector<engine::Ref<engine::Component>> components;
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
};

}  // namespace Quorvanta
