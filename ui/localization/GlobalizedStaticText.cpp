#include "ui/localization/GlobalizedStaticText.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(GlobalizedStaticText) {
  engine::RegisterClass<GlobalizedStaticText>("Quorvanta.Globalization.GlobalizedStaticText",
                                              kSystemModule, registry)
      .Base<engine::Behaviour>();
}

void GlobalizedStaticText::Awake() {
  if (!textGUI) textGUI = GetComponent<engine::Text>();
}

void GlobalizedStaticText::Globalize() {
  engine::Text* label = textGUI.get();
  if (label == nullptr) return;
  auto* controller = GlobalizationController::Instance();
  const std::string translated =
      controller ? controller->GetTranslation(label->text()) : label->text();
  label->text(GlobalizationController::GetRegionText(translated));
}

void GlobalizedStaticText::OnEnable() {
  Globalize();
}

void GlobalizedStaticText::Start() {
  StartRoutine(GlobalizeWhenReady());
}

engine::Routine GlobalizedStaticText::GlobalizeWhenReady() {
  auto ready = engine::Wait::Until([] {
    auto* controller = GlobalizationController::Instance();
    return controller == nullptr || controller->init;
  });
  co_await ready;
  Globalize();
}

void GlobalizedStaticText::RemapRefs(const engine::RefRemap& remap) {
  remap(textGUI);
}

}  // namespace Quorvanta::Globalization
