/*
 * Leads an admin through lists to a new menu option: first its kind, then the tool or action
 * object it names, and for an action object also a state. Each step runs in the callback of the
 * list before it, with a Target carrying the parent and its content along. Target::Add is where
 * every path ends, and it does nothing once the parent is gone.
 */
#include "resource_ui/bar/ResourceBarMenuAuthoring.h"

#include <memory>
#include <string>
#include <vector>

#include "core/format/JsonPrefabReference.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "resource_ui/bar/ResourceBarMenuOptionData.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::UI::ResourceUI::ResourceBarMenuAuthoring {

namespace {
// The parent view and its list, held weakly while a dialog is open.
struct Target {
  engine::Ref<UIView> parent;
  engine::Ref<engine::Transform> content;
  void Add(const std::shared_ptr<UIData>& record) const {
    if (parent)
      ResourceElementBaseExtensions::AddAsChildElement(parent.get(), record, content.get());
  }
};
}  // namespace

void AddChildElement(UIView* parent, engine::Transform* contentParent, bool withSections) {
  const Target target{parent, contentParent};
  std::vector<std::string> kinds = {"Tool Menu Option", "Action Object Menu Option"};
  // The section comes last, so indices 0 and 1 mean the same with or without it, and index 2 can
  // be chosen only when it is offered.
  if (withSections) kinds.emplace_back("Sub-Menu Section");
  DialogManager::ShowSimpleList(
      kinds,
      [target](int32_t index) {
        // The next step wraps these pointers in a Target of its own; a parent that has gone simply
        // leads to nothing being added.
        if (index == 0) AddToolOption(target.parent.get(), target.content.get());
        if (index == 1) AddActionObjectOption(target.parent.get(), target.content.get());
        // A section names no tool or action object, so it is added without another list.
        if (index == 2) target.Add(std::make_shared<ResourceBarMenuSectionData>());
      },
      "Add Child Element", nullptr);
}

void AddToolOption(UIView* parent, engine::Transform* contentParent) {
  const Target target{parent, contentParent};
  std::vector<std::string> names;
  std::vector<engine::Ref<Instruments::Tool>> tools;
  for (const auto& tool : Instruments::ToolManager::tools()) {
    // Empty entries are left out of both lists together, which keeps a name and its tool at the
    // same index.
    if (!tool) continue;
    names.push_back(tool->toolName);
    tools.push_back(tool);
  }
  names.emplace_back("Cancel");
  DialogManager::ShowSimpleList(
      names,
      [target, tools](int32_t index) {
        // "Cancel" has a name but no tool, so its index falls outside the range. With three tools
        // it is index 3 and ends here, as a negative index does.
        if (index < 0 || static_cast<size_t>(index) >= tools.size()) return;
        Instruments::Tool* tool = tools[static_cast<size_t>(index)].get();
        // The tool may have gone while the list was open.
        if (tool == nullptr) return;
        auto record = std::make_shared<ResourceBarMenuToolOptionData>(tool->toolName);
        record->toolName(tool->toolName);
        // A tool without a prefab reference leaves the option without an icon URL.
        if (Json::Prefabs::JsonPrefabReference* reference = tool->jsonPrefabReference())
          record->iconURL(reference->ImageURL);
        target.Add(record);
      },
      "Tool Menu Option", nullptr);
}

void AddActionObjectOption(UIView* parent, engine::Transform* contentParent) {
  const Target target{parent, contentParent};
  std::vector<std::string> ids;
  for (const auto& action : InteractionSystem::ActionObjectController::actionObjects()) {
    // Skipped entries shift the numbering, so the callback reads the id from its own copy of
    // `ids`.
    if (action) ids.push_back(action->id);
  }
  DialogManager::ShowSimpleList(
      ids,
      [target, ids](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= ids.size()) return;
        const std::string id = ids[static_cast<size_t>(index)];
        std::vector<std::string> states;
        // If the object is no longer found, `states` stays empty and "None" is the sole choice.
        if (auto* action = InteractionSystem::ActionObjectController::GetActionObjectById(id)) {
          for (const auto& state : action->states) {
            if (state) states.push_back(state->Name);
          }
        }
        std::vector<std::string> choices = states;
        choices.emplace_back("None");
        DialogManager::ShowSimpleList(
            choices,
            [target, id, states](int32_t chosen) {
              // A negative index adds nothing, whereas "None" does add an option, just without a
              // state.
              if (chosen < 0) return;
              auto record = std::make_shared<ResourceBarMenuActionObjectOptionData>(id);
              record->actionID(id);
              // "None" has the index `states.size()`: with two states it is 2, the test fails and
              // the active state stays unset. Id and state are written before Add, because adding
              // draws the option at once.
              if (static_cast<size_t>(chosen) < states.size())
                record->activeStateName(states[static_cast<size_t>(chosen)]);
              target.Add(record);
            },
            "Set Active State Name", nullptr);
      },
      "Action Object Menu Option", nullptr);
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceBarMenuAuthoring
