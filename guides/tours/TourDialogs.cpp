/*
 * Builds the dialogs through which a tour and its steps are authored. Prompt chooses one by name
 * for the current tour and step, and the helpers above it prefill the fields from that state and
 * write the confirmed answers back. A dialog is answered after the call that opened it has
 * returned, so step callbacks hold weak references and lock them when they run. Answers for text
 * fields, new steps and tick lists are dropped once another tour has become current. The state
 * kept here between calls is the save's progress dialog, one per world, which SaveDialog opens,
 * completes or turns into an error.
 */
#include "guides/tours/TourDialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/PerWorld.h"
#include "guides/tours/InteractionHelperController.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper::TourDialogs {

namespace {

using Controller = InteractionHelperController;

// Empty until "Saving..." opens a dialog, and empty again after "Saved". "Try Again" leaves it
// set, and the next "Saving..." replaces it.
struct DialogWorld {
  engine::Ref<DialogProgress> saving;
};
engine::PerWorld<DialogWorld> world;

std::shared_ptr<ImageData> Icon(FontAwesomeSolidEnum icon) {
  return FontAwesomeSolidHelper::GetIcon(icon);
}

// One text field prefilled with `current`; the confirmed text goes to `store`, and the
// dismissive button runs `dismiss` when given, while the tour the prompt was opened for is
// still the current one.
void AskText(const std::string& field, const std::string& current, const std::string& title,
             const std::string& affirmative, FontAwesomeSolidEnum icon,
             std::function<void(std::string)> store, const std::string& dismissive,
             std::function<void()> dismiss = {}) {
  std::weak_ptr<InteractionHelperProcedure> tour = Controller::currentProcedure();
  // Expiry has to be ruled out first: an expired tour locks to null, and currentProcedure() can be
  // null too, so the comparison alone would take two nulls for a match.
  auto stillCurrent = [tour] {
    return !tour.expired() && tour.lock() == Controller::currentProcedure();
  };
  // Stays empty without `dismiss`, so the button then only closes the question. With it, a removal
  // passes the same check as a confirmed text.
  engine::Delegate<> onDismiss;
  if (dismiss) {
    onDismiss = [stillCurrent, dismiss] {
      if (stillCurrent()) dismiss();
    };
  }
  DialogManager::ShowPrompt(
      field,
      [stillCurrent, store](std::string text) {
        if (stillCurrent()) store(std::move(text));
      },
      current, affirmative, title, Icon(icon), std::move(onDismiss), dismissive);
}

// Loads the current tour's current step again, which refreshes the panel.
void ReloadStep() {
  // Callers assign the new value first and then call this, so the reload shows it. Without a
  // current tour or step nothing happens.
  if (auto tour = Controller::currentProcedure())
    if (auto step = tour->currentStep()) step->LoadStep();
}

void AskAddStep() {
  std::weak_ptr<InteractionHelperProcedure> tour = Controller::currentProcedure();
  DialogPrompt::Fields fields = {std::make_shared<DialogPromptTextField>("Text"),
                                 std::make_shared<DialogPromptTextField>(
                                     "Image URL", engine::Delegate<std::string>{},
                                     WebPlatform::PlatformSettings::current().tour_step_image_url)};
  DialogManager::ShowPrompt(
      fields,
      [tour](DialogPrompt::Answers answers) {
        auto current = tour.lock();
        // The answers are read by position, text first and URL second as in `fields`, so a shorter
        // list is turned away before it is indexed.
        if (!current || current != Controller::currentProcedure() || answers.size() < 2) return;
        const auto* text = std::get_if<std::string>(&answers[0]);
        const auto* url = std::get_if<std::string>(&answers[1]);
        // get_if gives null for an answer of another type, so a step is added only when both
        // answers are strings.
        if (text && url) current->AddStep(*text, *url);
      },
      "Add Step", "Add Step", Icon(FontAwesomeSolidEnum::PLUS), {}, "Cancel");
}

void AskDelete(const std::string& body, const std::string& title, std::function<void()> act) {
  DialogManager::ShowAlert(
      body, [act] { act(); }, "Delete", title, Icon(FontAwesomeSolidEnum::TRASH), {}, "Cancel");
}

// One checkbox per value in value order, ticked where the tour lists it; "OK" hands the
// ticks to `apply` while the tour is still the current one.
template <class Value>
void AskTicks(const std::string& title, int count, const std::vector<Value>& listed,
              const char* (*name)(Value),
              std::function<void(InteractionHelperProcedure&, const std::vector<bool>&)> apply) {
  DialogPrompt::Fields fields;
  for (int i = 0; i < count; ++i) {
    // The index is cast straight to the enum, so `Value` has to number its members from 0 to count
    // - 1 without gaps. With a count of 3 and `listed` holding the values 0 and 2, the boxes come
    // up ticked, clear, ticked.
    const auto value = static_cast<Value>(i);
    const bool ticked = std::find(listed.begin(), listed.end(), value) != listed.end();
    fields.push_back(
        std::make_shared<DialogPromptCheckboxField>(name(value), engine::Delegate<bool>{}, ticked));
  }
  std::weak_ptr<InteractionHelperProcedure> tour = Controller::currentProcedure();
  DialogManager::ShowPrompt(
      fields,
      [tour, apply](DialogPrompt::Answers answers) {
        auto current = tour.lock();
        if (!current || current != Controller::currentProcedure()) return;
        std::vector<bool> ticks;
        for (const auto& answer : answers) {
          const bool* on = std::get_if<bool>(&answer);
          // An answer that holds no bool counts as unticked instead of being skipped, so position
          // i in `ticks` still stands for value i.
          ticks.push_back(on != nullptr && *on);
        }
        apply(*current, ticks);
      },
      "OK", title, Icon(FontAwesomeSolidEnum::LIST_ALT), {}, "Cancel");
}

using StepRef = std::weak_ptr<InteractionHelperStep>;

// Does nothing once the step is gone, like the other setters and removers that take a StepRef.
void SetTool(const StepRef& step, const std::string& tool) {
  if (auto s = step.lock()) s->toolPropertyData(std::make_shared<ToolPropertyData>(tool));
}

// Assigns null until the getter has nothing left to return, rather than relying on one assignment
// to empty it. The bound of 64 ends the loop even if the getter never runs dry.
void RemoveTools(const StepRef& step) {
  if (auto s = step.lock())
    for (int i = 0; i < 64 && s->toolPropertyData(); ++i)
      s->toolPropertyData(nullptr);
}

void SetTeleport(const StepRef& step, const std::string& location) {
  if (auto s = step.lock())
    s->inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>(location));
}

// The same bounded loop as in RemoveTools, here for the step's teleport targets.
void RemoveTeleports(const StepRef& step) {
  if (auto s = step.lock())
    for (int i = 0; i < 64 && s->inspectionTargetPropertyData(); ++i)
      s->inspectionTargetPropertyData(nullptr);
}

// "Set Tool": the registered tools by object name, "Create New Tool" and "None".
void AskTool(const StepRef& step) {
  auto list = std::make_shared<OptionDataList>();
  for (const auto& tool : Instruments::ToolManager::tools()) {
    if (!tool) continue;
    // Copied by value because the option's callback runs after this loop has ended. The list shows
    // the scene object's name, but the step stores toolName, and the two may differ.
    const std::string toolName = tool->toolName;
    list->options.push_back(std::make_shared<OptionData>(
        tool->sceneObject()->name(), nullptr, [step, toolName] { SetTool(step, toolName); }));
  }
  // A typed name takes the same path as a picked tool: SetTool records it on the step.
  list->options.push_back(std::make_shared<OptionData>("Create New Tool", nullptr, [step] {
    DialogManager::ShowPrompt(
        "Tool Name", [step](std::string name) { SetTool(step, name); }, "Create New Tool",
        "Create New Tool", Icon(FontAwesomeSolidEnum::WRENCH), {}, "Cancel");
  }));
  list->options.push_back(
      std::make_shared<OptionData>("None", nullptr, [step] { RemoveTools(step); }));
  DialogManager::ShowSimpleList(list, {}, "Set Tool", Icon(FontAwesomeSolidEnum::WRENCH));
}

// "Set Teleport Location": typed, removed, or picked from the inspection targets.
void AskTeleport(const StepRef& step) {
  std::string current;
  // The field starts empty when the step is gone or has no target yet.
  if (auto s = step.lock())
    if (auto target = s->inspectionTargetPropertyData()) current = target->key;
  // Created by hand instead of through ShowPrompt, because the "Pick From Existing" callback has
  // to hide this very prompt and so needs a handle to it before Initialize wires the buttons.
  DialogPrompt* prompt = DialogManager::CreatePrompt();
  if (prompt == nullptr) return;
  engine::Ref<DialogPrompt> held(prompt);
  prompt->Initialize(
      {std::make_shared<DialogPromptTextField>("Teleport Location", engine::Delegate<std::string>{},
                                               current)},
      [step](DialogPrompt::Answers answers) {
        // The list is tested for being empty before its first answer is read; an answer that is
        // not a string leaves the step as it was.
        const auto* text = answers.empty() ? nullptr : std::get_if<std::string>(&answers[0]);
        if (text) SetTeleport(step, *text);
      },
      "Set Teleport Location", "Set Teleport Location", Icon(FontAwesomeSolidEnum::MAP_MARKER_ALT),
      [step] { RemoveTeleports(step); }, "Remove Teleport Location",
      [step, held] {
        // The prompt is hidden before the list takes its place. The handle is tested because the
        // button is pressed well after this function has returned.
        if (held) held->Hide();
        auto list = std::make_shared<OptionDataList>();
        // Without an inspector the list still opens, offering only "None".
        if (auto* inspector = ViewHandling::InspectorController::Instance()) {
          for (const auto& target : inspector->InspectorObjectList) {
            // SetTeleport stores the location name itself, so a target without one has nothing to
            // offer.
            if (!target || target->LocationName.empty()) continue;
            const std::string location = target->LocationName;
            list->options.push_back(std::make_shared<OptionData>(
                location, nullptr, [step, location] { SetTeleport(step, location); }));
          }
        }
        list->options.push_back(
            std::make_shared<OptionData>("None", nullptr, [step] { RemoveTeleports(step); }));
        DialogManager::ShowSimpleList(list, {}, "Set Teleport Location",
                                      Icon(FontAwesomeSolidEnum::MAP_MARKER_ALT));
      },
      "Pick From Existing");
  // Comes last, when Initialize has set the fields and callbacks.
  prompt->Show();
}

void SetActionObject(const StepRef& step, const std::string& id, const std::string& state) {
  if (auto s = step.lock())
    s->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>(id, state));
}

// The same bounded loop as in RemoveTools, here for the step's action object entries.
void RemoveActionObjects(const StepRef& step) {
  if (auto s = step.lock())
    for (int i = 0; i < 64 && s->actionObjectPropertyData(); ++i)
      s->actionObjectPropertyData(nullptr);
}

// "Set Action Object": whether to follow the guide's current card, and one goal, typed or
// picked from the scene's action objects.
void AskActionObject(const StepRef& step) {
  auto s = step.lock();
  if (!s) return;
  std::string id;
  std::string state;
  // The dialog edits a single id and state, so it is prefilled only when the entry holds exactly
  // one goal. With two goals both fields start empty, and confirming passes the typed pair to the
  // setter as a new entry.
  if (auto entry = s->actionObjectPropertyData();
      entry && entry->actionObjects && entry->actionObjects->size() == 1) {
    const auto& goal = entry->actionObjects->front();
    id = goal->actionID;
    // A goal without an expected state shows as an empty field.
    state = goal->expectedStateName.value_or("");
  }
  DialogPrompt* prompt = DialogManager::CreatePrompt();
  if (prompt == nullptr) return;
  engine::Ref<DialogPrompt> held(prompt);
  prompt->Initialize(
      {std::make_shared<DialogPromptCheckboxField>("Pull from current PG step if available",
                                                   engine::Delegate<bool>{}, s->pullAOFromPG()),
       std::make_shared<DialogPromptTextField>("Action ID", engine::Delegate<std::string>{}, id),
       // The state may stay empty: no validator.
       std::make_shared<DialogPromptTextField>("Expected State Name",
                                               engine::Delegate<std::string>{}, state, nullptr)},
      [step](DialogPrompt::Answers answers) {
        // The answers follow the field order: checkbox, action id, state name. All three must be
        // there before any is read.
        if (answers.size() < 3) return;
        const bool* pull = std::get_if<bool>(&answers[0]);
        const auto* actionId = std::get_if<std::string>(&answers[1]);
        const auto* stateName = std::get_if<std::string>(&answers[2]);
        // The checkbox is stored on its own, whatever the action id holds, and an answer that is
        // not a bool counts as off.
        if (auto target = step.lock()) target->pullAOFromPG(pull != nullptr && *pull);
        if (actionId) SetActionObject(step, *actionId, stateName ? *stateName : "");
      },
      "Set Action Object", "Set Action Object", Icon(FontAwesomeSolidEnum::PLAY),
      [step] { RemoveActionObjects(step); }, "Remove Action Object",
      [step, held] {
        if (held) held->Hide();
        auto list = std::make_shared<OptionDataList>();
        for (const auto& action : InteractionSystem::ActionObjectController::actionObjects()) {
          if (!action) continue;
          // A picked object is stored with an empty expected state. The checkbox is not read on
          // this path, so picking does not write the pull setting.
          const std::string actionId = action->id;
          list->options.push_back(std::make_shared<OptionData>(
              actionId, nullptr, [step, actionId] { SetActionObject(step, actionId, ""); }));
        }
        list->options.push_back(
            std::make_shared<OptionData>("None", nullptr, [step] { RemoveActionObjects(step); }));
        DialogManager::ShowSimpleList(list, {}, "Set Action Object",
                                      Icon(FontAwesomeSolidEnum::PLAY));
      },
      "Pick From Existing");
  prompt->Show();
}

}  // namespace

void AskAddInteractionHelper() {
  // Checked before the title is asked for, so a refused user gets no dialog, only the warning in
  // the log.
  if (!Controller::userIsAdmin()) {
    engine::Log::Warning("Add Interaction Helper refused: the user is not an administrator");
    return;
  }
  DialogManager::ShowPrompt(
      "Title", [](std::string title) { Controller::AddInteractionHelper(title); },
      "Add Interaction Helper", "Add Interaction Helper", Icon(FontAwesomeSolidEnum::PLUS), {},
      "Cancel");
}

// Returns at once without a current tour. The names that work on a step also test `step`, so
// without one they fall through to the log line at the end. Adding a step, the title, the
// platforms, the modes and deleting the whole tour need no current step.
void Prompt(const std::string& name) {
  auto tour = Controller::currentProcedure();
  if (!tour) return;
  auto step = tour->currentStep();
  // The step callbacks get this weak handle; the strong `step` lasts only for this call and
  // supplies the prefilled values.
  std::weak_ptr<InteractionHelperStep> heldStep = step;
  if (name == "Add Step") {
    AskAddStep();
  } else if (name == "Edit Title") {
    AskText(
        "Title", tour->title, "Edit Title", "Save", FontAwesomeSolidEnum::PENCIL_ALT,
        [tour](std::string text) {
          tour->title = std::move(text);
          ReloadStep();
        },
        "Cancel");
  } else if (name == "Edit Text" && step) {
    AskText(
        "Text", step->text, "Edit Text", "Save", FontAwesomeSolidEnum::PENCIL_ALT,
        [heldStep](std::string text) {
          if (auto s = heldStep.lock()) s->text = std::move(text);
          ReloadStep();
        },
        "Cancel");
  } else if (name == "Edit Image URL" && step) {
    auto* slide = dynamic_cast<InteractionHelperSlideStep*>(step.get());
    // The image URL belongs to slide steps, so another kind of step ends here with neither a
    // prompt nor a log line.
    if (slide == nullptr) return;
    // Locks and casts anew on each use, because the raw `slide` pointer is only good while this
    // call holds `step`.
    auto slideOf = [heldStep] {
      return std::dynamic_pointer_cast<InteractionHelperSlideStep>(heldStep.lock());
    };
    // The dismissive button is a second action here, not a cancel: it clears the URL.
    AskText(
        "Image URL", slide->imageUrl, "Edit Image URL", "Save", FontAwesomeSolidEnum::LINK,
        [slideOf](std::string text) {
          if (auto s = slideOf()) s->imageUrl = std::move(text);
          ReloadStep();
        },
        "Remove Image URL",
        [slideOf] {
          if (auto s = slideOf()) s->imageUrl.clear();
        });
  } else if (name == "Set External Link" && step) {
    // Removing the link passes an empty string to the same setter that stores a typed one; the UI
    // element path below works the same way.
    AskText(
        "URL", step->externalLink(), "Set External Link", "Set External Link",
        FontAwesomeSolidEnum::LINK,
        [heldStep](std::string text) {
          if (auto s = heldStep.lock()) s->externalLink(text);
        },
        "Remove External Link",
        [heldStep] {
          if (auto s = heldStep.lock()) s->externalLink("");
        });
  } else if (name == "Set UI Element Path" && step) {
    AskText(
        "Path", step->UIElement(), "Set UI Element Path", "Set UI Element Path",
        FontAwesomeSolidEnum::TREE,
        [heldStep](std::string text) {
          if (auto s = heldStep.lock()) s->UIElement(text);
        },
        "Remove UI Element Path",
        [heldStep] {
          if (auto s = heldStep.lock()) s->UIElement("");
        });
  } else if (name == "Delete Step" && step) {
    // Both handles have to lock when the alert is confirmed, since DeleteStep needs the tour and
    // the step, and either may have gone while the question was open.
    std::weak_ptr<InteractionHelperProcedure> heldTour = tour;
    AskDelete("Are you sure you want to delete the current step?", "Delete Step",
              [heldTour, heldStep] {
                auto t = heldTour.lock();
                auto s = heldStep.lock();
                if (t && s) t->DeleteStep(s);
              });
  } else if (name == "Set Tool" && step) {
    AskTool(heldStep);
  } else if (name == "Set Teleport Location" && step) {
    AskTeleport(heldStep);
  } else if (name == "Set Action Object" && step) {
    AskActionObject(heldStep);
  } else if (name == "Supported Platforms") {
    // SetPlatforms receives one flag per platform by position, not a list of the chosen ones;
    // SetModes below gets its modes in the same form.
    AskTicks<Platform>(
        "Supported Platforms", kPlatformCount, tour->supportedPlatforms, &PlatformName,
        [](InteractionHelperProcedure& t, const std::vector<bool>& v) { t.SetPlatforms(v); });
  } else if (name == "Supported Modes") {
    AskTicks<LevelMode>(
        "Supported Modes", kModeCount, tour->supportedModes, &ModeName,
        [](InteractionHelperProcedure& t, const std::vector<bool>& v) { t.SetModes(v); });
  } else if (name == "Delete Interaction Helper") {
    AskDelete("Are you sure you want to delete the current interaction helper?",
              "Delete Interaction Helper", [] { Controller::DeleteInteractionHelper(); });
  } else {
    engine::Log::Info("Tour prompt not available here: " + name);
  }
}

// Expects "Saving..." first and then "Saved" or "Try Again". The later two act on the dialog the
// first one stored and do nothing when there is none; another state changes nothing.
void SaveDialog(const std::string& state, const std::string& text) {
  if (state == "Saving...") {
    world->saving = DialogManager::ShowProgressLinear("Saving...");
    return;
  }
  DialogProgress* dialog = world->saving.get();
  if (dialog == nullptr) return;
  if (state == "Saved") {
    dialog->Complete();
    // Letting go of the dialog keeps a later message from reaching one that is already complete.
    world->saving = nullptr;
  } else if (state == "Try Again") {
    // By the time "Cancel" is pressed, world->saving may hold another dialog, so the callback
    // keeps its own handle and hides exactly this one. The retry button runs the controller's
    // update again.
    engine::Ref<DialogProgress> held(dialog);
    dialog->Error(
        text, [] { Controller::UpdateInteractionHelper(); }, "Try Again",
        [held] {
          if (held) held->Hide();
        },
        "Cancel");
  }
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper::TourDialogs
