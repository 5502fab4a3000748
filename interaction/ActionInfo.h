#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "interaction/ActionObject.h"

namespace Quorvanta::InteractionSystem {

// One entry of the developer harness that walks action objects: the step (directly, or
// the componentId-th action object component of aObject), its text and a viewpoint.
struct ActionInfo {
  std::string actionText;
  int32_t id = 0;
  int32_t componentId = -1;
  engine::Ref<ActionObject> actionObject;
  engine::Ref<engine::SceneObject> aObject;
  engine::Vector3 cameraPos;
  engine::Vector3 cameraRot;  // Euler degrees
};

}  // namespace Quorvanta::InteractionSystem
