/*
 * Makes a bar button act on an action object: a press fires an event named by the record's action
 * id, and the switch then stays on only if the object is in the record's active state. The record
 * is read afresh on each toggle, so edits to it count from the next press.
 */
#include "resource_ui/bar/ResourceBarActionObjectButtonView.h"

#include "core/EventManager.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/controls/Toggle.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonData.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarActionObjectButtonView) {
  engine::RegisterClass<ResourceBarActionObjectButtonView>(
      "Quorvanta.UI.ResourceUI.ResourceBarActionObjectButtonView", kSystemModule, registry);
}

namespace {
// The edit handle's menu of an action-object button offers its icon URL; plain buttons keep
// the common entries.
const bool kindOptionsRegistered = [] {
  // Registered by exact view type, which is how the icon URL entry is limited to this kind of
  // button.
  UIViewEditOptions::RegisterKindOptions(
      typeid(ResourceBarActionObjectButtonView), [](UIView& view, OptionDataList& list) {
        list.options.push_back(UIViewEditOptions::EditIconURLEditorOptionData(view));
      });
  return true;
}();
}  // namespace

// Null when the view has no record yet or holds one of another kind; Toggle then does nothing.
ResourceBarActionObjectButtonData* ResourceBarActionObjectButtonView::actionData() const {
  return dynamic_cast<ResourceBarActionObjectButtonData*>(data.get());
}

void ResourceBarActionObjectButtonView::Draw(std::shared_ptr<UIData> record) {
  ResourceBarButtonView::Draw(std::move(record));
  SetIcon();
  SetLabel();
}

void ResourceBarActionObjectButtonView::Toggle(bool isOn) {
  ResourceBarActionObjectButtonData* record = actionData();
  if (record == nullptr) return;
  const std::string actionID = record->actionID();
  const std::string activeState = record->activeStateName();
  // Switching on fires the event in any case, switching off only when an active state is set.
  // Without one the button works as a push button: a press fires once, and the switch-off below
  // passes through here silently.
  if (isOn || !activeState.empty()) EventManager::Instance()->TriggerEvent(actionID);
  InteractionSystem::ActionObject* action =
      InteractionSystem::ActionObjectController::GetActionObjectById(actionID);
  // Checked after the event, so a state the event has already changed is the one compared. With an
  // active state of "Open", the switch stays on if the object now reports "Open"; an unknown id or
  // another state turns it off.
  if (action != nullptr && !activeState.empty() && action->CurrentStateName == activeState) return;
  // Switching off runs this again through the change handler when the switch was on.
  if (toggle) toggle->isOn(false);
}

}  // namespace Quorvanta::UI::ResourceUI
