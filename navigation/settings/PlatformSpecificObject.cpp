/*
 * Switches scene objects on or off by the platform the program runs on. Two components hold
 * opposite kinds of list, one of platforms to allow and one of platforms to exclude, and both test
 * it with the same lookup. The decision is made once, in Awake, so changing a list afterwards has
 * no effect by itself.
 */
#include "navigation/settings/PlatformSpecificObject.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(PlatformSpecificObject) {
  // The lists a scene sets; without them every such object hid itself on every platform.
  engine::RegisterEnum<engine::PlatformKind>("Quorvanta.Navigation.RuntimePlatform", kSystemModule,
                                             registry)
      .Value("Linux", engine::PlatformKind::Linux)
      .Value("Windows", engine::PlatformKind::Windows)
      .Value("MacOS", engine::PlatformKind::MacOS)
      .Value("WebGL", engine::PlatformKind::WebGL)
      .Value("Android", engine::PlatformKind::Android)
      .Value("IOS", engine::PlatformKind::IOS);
  engine::RegisterClass<PlatformSpecificObject>("Quorvanta.Navigation.PlatformSpecificObject",
                                                kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("platforms", &PlatformSpecificObject::platforms);
  engine::RegisterClass<DisableForRuntimePlatform>("Quorvanta.Navigation.DisableForRuntimePlatform",
                                                   kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("platformsToDisable", &DisableForRuntimePlatform::platformsToDisable);
  // Registered with its base alone, as it declares no fields.
  engine::RegisterClass<FPSTracker>("Quorvanta.Navigation.FPSTracker", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

namespace {
// An empty list matches no platform, and a duplicate entry changes nothing.
bool Listed(const std::vector<engine::PlatformKind>& list) {
  return std::find(list.begin(), list.end(), engine::Application::platform()) != list.end();
}
}  // namespace

void PlatformSpecificObject::Awake() {
  // Sets the state outright: a list of Windows and Linux gives true on Windows and false on
  // Android.
  sceneObject()->SetActive(Listed(platforms));
}

void DisableForRuntimePlatform::Awake() {
  // The negation makes an empty list leave the object active.
  sceneObject()->SetActive(!Listed(platformsToDisable));
}

}  // namespace Quorvanta::Navigation
