/*
 * Stores the key of a true/false question as text and offers it as an optional boolean, so a
 * missing key stays distinct from false. Writing goes through correctAnswer, like any other key.
 * The template places two toggles in one group under the content node, and Draw hands it to the
 * shared drawing helper.
 */
#include "resource_ui/elements/inputs/InputElementToggleData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/inputs/InputElementToggleView.h"

namespace Quorvanta::UI::ResourceUI {

InputElementToggleView* InputElementToggleData::toggleView() const {
  return dynamic_cast<InputElementToggleView*>(resourceElement.get());
}

std::optional<bool> InputElementToggleData::correctBool() const {
  const AnswerKey* entry = KeyEntry(currentAnswerId());
  // The key belongs to the current answer id, so the result can change with the current attempt.
  return entry ? engine::Culture::ParseBool(entry->answer) : std::nullopt;
}

void InputElementToggleData::correctBool(std::optional<bool> value) {
  if (value)
    correctAnswer(std::optional<std::string>(*value ? "True" : "False"));
  else
    correctAnswer(std::optional<std::string>());
}

void InputElementToggleData::Initialize() {
  InputElementData::Initialize();
  if (auto goals = actionObject()) goals->Initialize();
}

void InputElementToggleData::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    InputElementView::BuildFrame(root);
    engine::Transform* content = root.transform()->Find("WindowElement/Content");
    engine::SceneObject* pair = CreateUIObject("InputElementToggle", content);
    auto* group = pair->AddComponent<engine::ToggleGroup>();
    // Lets both toggles be off, which leaves room for a question without a choice.
    group->allowSwitchOff = true;
    for (const char* name : {"True", "False"}) {
      engine::Toggle* toggle = CreateToggle(pair->transform(), name, name);
      // Switched off before joining the group and without notifying, so building the template
      // raises no change event.
      toggle->SetIsOnWithoutNotify(false);
      toggle->group(group);
      // A group on each toggle allows one to be blocked or dimmed apart from the other.
      toggle->sceneObject()->AddComponent<engine::CanvasGroup>();
    }
  });
}

void InputElementToggleData::Draw() {
  DrawInputView<InputElementToggleView>(kTemplate, &RegisterTemplate);
}

}  // namespace Quorvanta::UI::ResourceUI
