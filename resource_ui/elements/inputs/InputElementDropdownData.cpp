/*
 * Stores the options and the shuffle flag of a multiple-choice question and builds the template it
 * is drawn from. The setters write the property first and then let a bound view rebuild its list
 * from the record. Draw hands RegisterTemplate to DrawInputView, which runs it before loading the
 * template by name.
 */
#include "resource_ui/elements/inputs/InputElementDropdownData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UITemplates.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/inputs/InputElementDropdownView.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"

namespace Quorvanta::UI::ResourceUI {

InputElementDropdownView* InputElementDropdownData::dropdownView() const {
  return dynamic_cast<InputElementDropdownView*>(resourceElement.get());
}

// Editing the returned list in place changes the record without a rebuild of the view, so changes
// should go through the setter with a list.
std::shared_ptr<std::vector<std::string>> InputElementDropdownData::options() const {
  const auto entry = GetPropertyData<StringListPropertyData>("options");
  return entry && entry->data ? entry->data : std::make_shared<std::vector<std::string>>();
}

void InputElementDropdownData::options(std::shared_ptr<std::vector<std::string>> value) {
  SetPropertyData(std::make_shared<StringListPropertyData>("options", std::move(value)));
  if (InputElementDropdownView* view = dropdownView()) view->SetDropdownOptions();
}

bool InputElementDropdownData::shuffle() const {
  const auto entry = GetPropertyData<BoolPropertyData>("shuffle");
  return entry && entry->data;
}

void InputElementDropdownData::shuffle(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>("shuffle", value));
  if (InputElementDropdownView* view = dropdownView()) view->SetDropdownOptions();
}

void InputElementDropdownData::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  // The builder below loads the dropdown's template by name, so that one has to be registered
  // first. If no control can be made, the template keeps just the frame.
  QuorvantaDropdown::RegisterTemplate();
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    InputElementView::BuildFrame(root);
    engine::Transform* content = root.transform()->Find("WindowElement/Content");
    engine::SceneObject* control =
        engine::Instantiate(engine::Resources::LoadTemplate(QuorvantaDropdown::kTemplate), content);
    if (control == nullptr) return;
    control->name("InputElementDropdown");
    control->AddComponent<QuorvantaDropdown>();
  });
}

void InputElementDropdownData::Draw() {
  DrawInputView<InputElementDropdownView>(kTemplate, &RegisterTemplate);
}

}  // namespace Quorvanta::UI::ResourceUI
