/*
 * Carries an admin's choice of a new bar element through its dialogs to a record under the parent
 * view. AddChildElement opens the list that AddChildOptions builds from the registered kinds, and
 * the action-object entry leads on to a prompt or to two picks in a row. Both of those routes end
 * in AddActionObjectButton. The dialogs answer through callbacks that run later, so parent and
 * content travel as engine::Ref and the parent is tested again before it is used.
 */
#include "resource_ui/bar/ResourceBarAuthoring.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonData.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/style/FontAwesomeRegularHelper.h"

namespace Quorvanta::UI::ResourceUI::ResourceBarAuthoring {

namespace {

// Adds an action-object button with the id and, when not empty, the active state.
void AddActionObjectButton(const engine::Ref<UIView>& parent,
                           const engine::Ref<engine::Transform>& content, const std::string& id,
                           const std::string& state) {
  // The dialogs answer after the user has taken their time, and the parent view may be gone by
  // then.
  if (!parent) return;
  auto record = std::make_shared<ResourceBarActionObjectButtonData>();
  // The record is attached first and gets its id and state afterwards. On a null result the
  // function leaves without setting either.
  if (ResourceElementBaseExtensions::AddAsChildElement(parent.get(), record, content.get()) ==
      nullptr)
    return;
  record->actionID(id);
  // An empty state is left unset rather than stored as empty text; a button without an active
  // state acts as a push button.
  if (!state.empty()) record->activeStateName(state);
}

// An answer that holds something other than text counts as empty text instead of throwing, as
// std::get would.
std::string TextOf(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text != nullptr ? *text : std::string();
}

// "Action Object Button" with every action object's id, then "Set Active State Name" with
// its states and "None".
void PickFromExisting(const engine::Ref<UIView>& parent,
                      const engine::Ref<engine::Transform>& content) {
  const auto icon = FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::PLAY_CIRCLE);
  std::vector<std::string> ids;
  // Empty entries are skipped, so a list index counts within `ids` and not within the controller's
  // own list. The callback keeps a copy of `ids`, which holds the index true even if action
  // objects come or go while the list is open.
  for (const auto& action : InteractionSystem::ActionObjectController::actionObjects()) {
    if (action) ids.push_back(action->id);
  }
  DialogManager::ShowSimpleList(
      ids,
      [parent, content, ids, icon](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= ids.size()) return;
        const std::string id = ids[static_cast<size_t>(index)];
        std::vector<std::string> states;
        // The object is looked up afresh by id, since it may have gone while the list was open. In
        // that case there are no states and the second list offers just "None".
        if (auto* action = InteractionSystem::ActionObjectController::GetActionObjectById(id)) {
          for (const auto& state : action->states) {
            if (state) states.push_back(state->Name);
          }
        }
        std::vector<std::string> choices = states;
        choices.emplace_back("None");
        DialogManager::ShowSimpleList(
            choices,
            [parent, content, id, states](int32_t chosen) {
              if (chosen < 0) return;
              const size_t at = static_cast<size_t>(chosen);
              // "None" stands behind the states, so its index equals their count. With states
              // "Open" and "Closed" it is index 2, which fails 2 < 2 and passes an empty state on.
              AddActionObjectButton(parent, content, id, at < states.size() ? states[at] : "");
            },
            "Set Active State Name", icon);
      },
      "Action Object Button", icon);
}

void ShowActionObjectPrompt(const engine::Ref<UIView>& parent,
                            const engine::Ref<engine::Transform>& content) {
  DialogPrompt* prompt = DialogManager::CreatePrompt();
  if (prompt == nullptr) return;
  // The "Pick From Existing" handler needs the prompt to close it before the first list opens, so
  // it captures this Ref rather than the raw pointer.
  engine::Ref<DialogPrompt> shown(prompt);
  DialogPrompt::Fields fields = {std::make_shared<DialogPromptTextField>("Action ID"),
                                 std::make_shared<DialogPromptTextField>("Active State Name")};
  prompt->Initialize(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([parent, content](DialogPrompt::Answers answers) {
        // Answers are read in the order of `fields`: the action id first, the state name second. A
        // missing answer is taken as empty text.
        const std::string id = answers.empty() ? std::string() : TextOf(answers[0]);
        const std::string state = answers.size() < 2 ? std::string() : TextOf(answers[1]);
        AddActionObjectButton(parent, content, id, state);
      }),
      "Add Action Object Button", "Add Action Object Button",
      ResourceBarActionObjectButtonData::icon(), engine::Delegate<>(), "Cancel",
      engine::Delegate<>([shown, parent, content] {
        if (shown) shown->Hide();
        PickFromExisting(parent, content);
      }),
      "Pick From Existing");
  prompt->Show();
}

// The bar's entries of this library; the window kinds register theirs with WindowKinds.
const bool registered = [] {
  // These calls run once, while the statics of this source are initialized; the constant exists
  // only to give them a place to run. Each name is tied to the function that makes its list entry.
  WindowKinds::RegisterChildKind("ResourceBarActionObjectButtonData", &ActionObjectButtonOption);
  WindowKinds::RegisterChildKind("ResourceBarMenuData",
                                 &ResourceBarMenuView::AddAsChildElementOption);
  WindowKinds::RegisterChildKind("ResourceBarToolboxMenuData",
                                 &ResourceBarToolboxMenuView::AddAsChildElementOption);
  return true;
}();

}  // namespace

std::shared_ptr<OptionData> ActionObjectButtonOption(UIView* parent,
                                                     engine::Transform* contentParent) {
  // The option can be pressed long after this function returns, so the raw pointers are wrapped
  // before the handler captures them.
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return std::make_shared<OptionData>("Action Object Button",
                                      ResourceBarActionObjectButtonData::icon(), [into, where] {
                                        if (into) ShowActionObjectPrompt(into, where);
                                      });
}

std::shared_ptr<OptionDataList> AddChildOptions(UIView& parent, engine::Transform* contentParent) {
  auto list = WindowKinds::AddChildOptions(parent, contentParent, WindowKinds::BarChildren(), true);
  // Appended after the registered kinds to stay last; its empty handler makes choosing it change
  // nothing.
  list->options.push_back(std::make_shared<OptionData>("Cancel", nullptr, [] {}));
  return list;
}

void AddChildElement(UIView* parent, engine::Transform* contentParent) {
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  // With a loader this runs as its callback, once the target record is settled; without one it
  // runs at once. The parent is tested inside because the wait may outlast it.
  const auto show = [into, where] {
    if (!into) return;
    // The index callback is left empty because each option brings its own handler.
    DialogManager::ShowSimpleList(
        AddChildOptions(*into, where.get()), {}, "Add New Window",
        FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::WINDOW_MAXIMIZE));
  };
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->SetCurrentEditingUIDataResourceDataParent(engine::Delegate<>(show));
  else
    show();
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceBarAuthoring
