#include "navigation/settings/PlatformSpecificObject.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(PlatformSpecificObject) {
  engine::RegisterClass<PlatformSpecificObject>("Quorvanta.Navigation.PlatformSpecificObject",
                                                kSystemModule, registry)
      .Base<engine::Behaviour>();
  engine::RegisterClass<DisableForRuntimePlatform>("Quorvanta.Navigation.DisableForRuntimePlatform",
                                                   kSystemModule, registry)
      .Base<engine::Behaviour>();
  engine::RegisterClass<FPSTracker>("Quorvanta.Navigation.FPSTracker", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

namespace {
bool Listed(const std::vector<engine::PlatformKind>& list) {
  return std::find(list.begin(), list.end(), engine::Application::platform()) != list.end();
}
}  // namespace

void PlatformSpecificObject::Awake() {
  sceneObject()->SetActive(Listed(platforms));
}

void DisableForRuntimePlatform::Awake() {
  sceneObject()->SetActive(!Listed(platformsToDisable));
}

}  // namespace Quorvanta::Navigation
