// Registers a UI text and a button, so that a scene can carry a plain label and a button
// whose click an author wires to methods (a developer's step-through panel uses both).
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

namespace engine {

QV_REGISTER_TYPES(EngineUIControlTypes) {
  const char* const module = "engine";
  RegisterClass<Text>("engine.Text", module, registry)
      .Base<Behaviour>()
      .Property<std::string>(
          "text", [](const Text& t) { return t.text(); },
          [](Text& t, std::string value) { t.text(std::move(value)); });
  RegisterClass<Button>("engine.Button", module, registry)
      .Base<Behaviour>()
      .Property<bool>(
          "interactable", [](const Button& b) { return b.interactable(); },
          [](Button& b, bool value) { b.interactable(value); })
      .Field("onClick", &Button::onClick);
}

}  // namespace engine
