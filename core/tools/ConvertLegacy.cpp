/*
 * Registers three legacy components for reflection and gives the clickable one its behaviour. A
 * pointer click leads to Toggle, which flips the listed objects first and then, if a button ID is
 * set, finds the resource UI's loader and its toggle method through the registry. The two steps
 * are independent: when the second fails it is logged, and the objects stay flipped.
 */
#include "core/tools/ConvertLegacy.h"

#include <any>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(ConvertLegacy) {
  engine::RegisterClass<ConvertLegacy::ToggleSceneObjects>("ConvertLegacy+ToggleSceneObjects",
                                                           kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("toggleObjects", &ConvertLegacy::ToggleSceneObjects::toggleObjects)
      .Field("nestedResourceButtonID", &ConvertLegacy::ToggleSceneObjects::nestedResourceButtonID);
  engine::RegisterClass<ConvertLegacy::ShowTooltip>("ConvertLegacy+ShowTooltip", kSystemModule,
                                                    registry)
      .Base<engine::Behaviour>()
      .Field("text", &ConvertLegacy::ShowTooltip::text);
  engine::RegisterClass<ConvertLegacy::ITweenWake>("ConvertLegacy+ITweenWake", kSystemModule,
                                                   registry)
      .Base<engine::Behaviour>();
}

void ConvertLegacy::ToggleSceneObjects::OnPointerClick(engine::PointerEventData&) {
  Toggle();
}

void ConvertLegacy::ToggleSceneObjects::Toggle() {
  for (const engine::Ref<engine::SceneObject>& object : toggleObjects) {
    // Empty references are skipped. Each object is flipped from its own flag, so a mixed list
    // stays mixed: on, off becomes off, on.
    if (object) object->SetActive(!object->activeSelf());
  }
  if (nestedResourceButtonID.empty()) return;
  // The resource UI's toggle is called by name, so this legacy component does not hold
  // the UI framework to one signature.
  auto* loader = UI::ResourceUI::UIRootLoader::Instance();
  const engine::TypeInfo* type = engine::Registry::Instance().Find<UI::ResourceUI::UIRootLoader>();
  const engine::MethodInfo* toggle =
      type != nullptr ? type->FindMethod("ToggleResourceButtonByID") : nullptr;
  // Both the live loader and the registered method are needed; a null in either place ends the
  // call with a warning.
  if (loader == nullptr || toggle == nullptr) {
    engine::Log::Warning("No resource UI to toggle the button " + nestedResourceButtonID);
    return;
  }
  std::string error;
  // The ID is passed as a std::string inside the std::any, and a false result comes with its
  // reason in error.
  if (!toggle->Invoke(*loader, std::any(nestedResourceButtonID), &error)) {
    engine::Log::Warning("The resource button " + nestedResourceButtonID +
                         " was not toggled: " + error);
  }
}

}  // namespace Quorvanta::Tools
