#include "instruments/Tool.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "instruments/ToolManager.h"

namespace Quorvanta {

QV_REGISTER_TYPES(Tool) {
  engine::RegisterClass<Tool>("Tool", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("toolName", &Tool::toolName);
}

void Tool::ToolDisable() {
  if (ToolManager::ActiveTool() != this) return;
  if (sceneObject() != nullptr) sceneObject()->SetActive(false);
}

}  // namespace Quorvanta
