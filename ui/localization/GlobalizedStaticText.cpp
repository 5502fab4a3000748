/*
 * Replaces the text of a world-space label, a UI text or both with its translated and
 * region-resolved form. Awake fills whichever reference is unset, enabling translates at once, and
 * Start launches a routine that translates again when the controller is ready. Each pass reads the
 * label's present text and writes the result back, so a later pass works on the output of the
 * earlier one.
 */
#include "ui/localization/GlobalizedStaticText.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(GlobalizedStaticText) {
  engine::RegisterClass<GlobalizedStaticText>("Quorvanta.Globalization.GlobalizedStaticText",
                                              kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("text", &GlobalizedStaticText::text)
      .Field("textGUI", &GlobalizedStaticText::textGUI);
}

namespace {
std::string Globalized(const std::string& value) {
  auto* controller = GlobalizationController::Instance();
  // Without a controller the text stays untranslated, but its region variants are still resolved,
  // since GetRegionText is static.
  const std::string translated = controller ? controller->GetTranslation(value) : value;
  return GlobalizationController::GetRegionText(translated);
}
}  // namespace

void GlobalizedStaticText::Awake() {
  if (!text) text = GetComponent<WorldSpaceText>();
  if (!textGUI) textGUI = GetComponent<engine::Text>();
}

void GlobalizedStaticText::Globalize() {
  if (WorldSpaceText* world = text.get()) world->SetText(Globalized(world->text));
  if (engine::Text* label = textGUI.get()) label->text(Globalized(label->text()));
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
    // An absent controller counts as ready, so the routine does not wait for one that may not
    // come.
    return controller == nullptr || controller->init;
  });
  co_await ready;
  Globalize();
}

void GlobalizedStaticText::RemapRefs(const engine::RefRemap& remap) {
  remap(text);
  remap(textGUI);
}

}  // namespace Quorvanta::Globalization
