/*
 * Keeps the options, the shuffle flag and the key of a question with several toggles. Options and
 * flag are properties with defaults for records that lack them, while the right answers share one
 * key text, separated by commas. Only a change of options is passed to an attached view.
 */
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UITemplates.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupView.h"

namespace Quorvanta::UI::ResourceUI {

InputElementToggleGroupView* InputElementToggleGroupData::groupView() const {
  return dynamic_cast<InputElementToggleGroupView*>(resourceElement.get());
}

// Never returns null. A stored list is handed out itself, not copied; the empty list given when
// there is none is new and not part of the record, so additions to it are not kept.
std::shared_ptr<std::vector<std::string>> InputElementToggleGroupData::options() const {
  const auto entry = GetPropertyData<StringListPropertyData>("options");
  return entry && entry->data ? entry->data : std::make_shared<std::vector<std::string>>();
}

void InputElementToggleGroupData::options(std::shared_ptr<std::vector<std::string>> value) {
  SetPropertyData(std::make_shared<StringListPropertyData>("options", std::move(value)));
  // The view is told after the list is stored, so it can read the new options from here.
  if (InputElementToggleGroupView* view = groupView()) view->AddToggleOptions();
}

bool InputElementToggleGroupData::shuffle() const {
  const auto entry = GetPropertyData<BoolPropertyData>("shuffle");
  return entry && entry->data;
}

void InputElementToggleGroupData::shuffle(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>("shuffle", value));
}

// Splits the key at each comma, without trimming: "A,C" gives A and C, and "A,,C" has an empty
// text between them. An empty key gives one empty text, not an empty list.
std::vector<std::string> InputElementToggleGroupData::correctAnswers() const {
  std::vector<std::string> parts;
  const std::string key = correctAnswer();
  size_t start = 0;
  for (size_t cut; (cut = key.find(',', start)) != std::string::npos; start = cut + 1)
    parts.push_back(key.substr(start, cut - start));
  parts.push_back(key.substr(start));
  return parts;
}

void InputElementToggleGroupData::correctAnswers(const std::vector<std::string>& value) {
  std::string joined;
  // The comma goes before each item but the first, so A and C become "A,C"; an empty list gives an
  // empty text.
  for (size_t i = 0; i < value.size(); ++i)
    joined += (i ? "," : "") + value[i];
  correctAnswer(joined);
}

void InputElementToggleGroupData::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(
      kTemplate, [](engine::SceneObject& root) { WindowElementTemplates::BuildFrame(root); });
}

void InputElementToggleGroupData::Draw() {
  // The frame template contains no toggles, so the template for a single toggle is registered
  // along with it.
  DrawInputView<InputElementToggleGroupView>(kTemplate, [] {
    RegisterTemplate();
    InputElementToggleGroupToggle::RegisterTemplate();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
