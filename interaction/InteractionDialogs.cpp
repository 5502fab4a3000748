/*
 * Builds the choices offered for changing an interaction's state and hands them to a popup. One
 * entry point takes the state names as comma-separated text, the other reads them from the current
 * state's dialog options. In both, every state choice carries a callback that calls
 * TransitionToState with its name, a teleport choice may follow, and ShowOptions passes the
 * finished list on.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/ActivityContext.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionStateTypeList.h"
#include "interaction/OptionsPopup.h"
#include "interaction/TeleportRequest.h"
#include "platform/LearningResource.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::InteractionSystem {

namespace {

// Empty pieces are kept and nothing is trimmed: "Open,,Shut" gives "Open", "" and "Shut", "Open,
// Shut" leaves a space before "Shut", and an empty text still gives one empty piece.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  while (true) {
    const auto comma = text.find(',', begin);
    parts.push_back(text.substr(begin, comma == std::string::npos ? comma : comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return parts;
}

std::shared_ptr<UI::OptionData> ToOption(InteractionStateTypeList::Option option) {
  return std::make_shared<UI::OptionData>(option.text, std::move(option.image),
                                          std::move(option.onSelect));
}

}  // namespace

void Interaction::AddTeleportOption(std::vector<std::shared_ptr<UI::OptionData>>& options) {
  const auto& resource = ActivityContext::currentLearningResource();
  if (!inspectionTarget || !resource || resource->level_mode != "assessment" ||
      engine::Application::isVR())
    return;
  // The name is copied into the callback, so a later choice does not depend on inspectionTarget
  // still being set.
  const std::string targetName = inspectionTarget->sceneObject()->name();
  options.push_back(ToOption(InteractionStateTypeList::GetOptionDataForInteractionState(
      "Teleport", engine::Delegate<>(this, [targetName] { TeleportRequest::To(targetName); }))));
}

void Interaction::ShowOptions(std::vector<std::shared_ptr<UI::OptionData>> options,
                              const engine::Vector3& position) {
  UI::OptionDataList list;
  list.options = std::move(options);
  // With no popup handler set, the options are dropped and nothing opens.
  if (const auto& popup = OptionsPopup::show()) popup(id, std::move(list), position);
}

void Interaction::DisplayTransitionDialogue(const std::string& stateNames) {
  std::vector<std::shared_ptr<UI::OptionData>> options;
  Interaction* self = this;
  for (const std::string& name : Split(stateNames)) {
    // The name is captured by value because the callback can run after this loop's strings are
    // gone.
    options.push_back(ToOption(InteractionStateTypeList::GetOptionDataForInteractionState(
        name, engine::Delegate<>(this, [self, name] { self->TransitionToState(name); }))));
  }
  AddTeleportOption(options);
  // In VR the popup opens where the controller let go.
  ShowOptions(std::move(options),
              engine::Application::isVR() ? _triggeredTransitionPosition : transform()->position());
}

void Interaction::DisplayStateTransitionDialog() {
  std::vector<std::shared_ptr<UI::OptionData>> options;
  Interaction* self = this;
  // Without a current state the list holds at most the teleport choice, and it is still shown.
  if (_currentState) {
    for (const auto& type : _currentState->DialogOptions) {
      const std::string name = type.name;
      options.push_back(ToOption(InteractionStateTypeList::GetOptionDataForInteractionState(
          type, engine::Delegate<>(this, [self, name] { self->TransitionToState(name); }))));
    }
  }
  AddTeleportOption(options);
  ShowOptions(std::move(options), transform()->position());
}

}  // namespace Quorvanta::InteractionSystem
