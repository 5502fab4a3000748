/*
 * Keeps the record of a free-text question. The content type is stored as a property and passed on
 * to the view when one is attached, and attempts keyed as blank are answered during
 * initialisation. Draw hands over the template, whose builder puts a text control under the
 * content node. The view finds that control by path, so the object name here must agree with the
 * route there.
 */
#include "resource_ui/elements/inputs/InputElementFieldData.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "platform/LearningResource.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/inputs/AnswerAttemptKeying.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"

namespace Quorvanta::UI::ResourceUI {

InputElementFieldView* InputElementFieldData::fieldView() const {
  return dynamic_cast<InputElementFieldView*>(resourceElement.get());
}

// A record without this property reads as 0, the standard type.
int32_t InputElementFieldData::contentType() const {
  const auto entry = GetPropertyData<IntPropertyData>("contentType");
  return entry ? entry->data : 0;
}

// The property is stored first because the view reads the type back from this record.
void InputElementFieldData::contentType(int32_t value) {
  SetPropertyData(std::make_shared<IntPropertyData>("contentType", value));
  if (InputElementFieldView* view = fieldView()) view->ApplyContentType();
}

void InputElementFieldData::Initialize() {
  InputElementData::Initialize();
  if (auto goals = actionObject()) goals->Initialize();
}

void InputElementFieldData::InitializeAnswerAttempts() {
  InputElementData::InitializeAnswerAttempts();
  const bool training = CurrentLevelMode() == WebPlatform::LevelMode::training;
  // Each attempt is matched with the key of its own id, so attempts with another key or none stay
  // as the base left them.
  for (auto& attempt : answerAttempts) {
    const AnswerKey* entry = KeyEntry(attempt.id);
    if (entry && entry->answer == kBlank) attempt.UpdateAnswer("", true, training);
  }
}

void InputElementFieldData::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    InputElementView::BuildFrame(root);
    engine::Transform* content = root.transform()->Find("WindowElement/Content");
    engine::InputField* made = engine::UIFactory::CreateInputField(content, "InputElementField");
    engine::SceneObject* object = made->sceneObject();
    auto* field = object->AddComponent<TextInputFieldVR>();
    // The new control takes over the text, placeholder and graphic before the factory's control,
    // which supplies two of them, is destroyed.
    field->textComponent(made->textComponent());
    field->placeholder(made->placeholder());
    field->targetGraphic(object->GetComponent<engine::Image>());
    engine::Object::DestroyImmediate(made);
    object->AddComponent<engine::CanvasGroup>();
  });
}

void InputElementFieldData::Draw() {
  DrawInputView<InputElementFieldView>(kTemplate, &RegisterTemplate);
}

}  // namespace Quorvanta::UI::ResourceUI
