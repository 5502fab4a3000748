/*
 * Builds the admin lists and prompts that set, change or remove a window element's add-ons, and
 * the summary text of those already set. The actions run later, from a dialog, so they hold a
 * ViewRef and fetch the element's record through Element again when picked, giving up when there
 * is none. Teleport locations and action objects typed in a prompt also go into UIRootLoader's
 * admin lists, from which the next list offers them with AdminMarker in front. Removing an add-on
 * deletes its entry first and then calls the view's matching setter.
 */
#include "resource_ui/elements/inputs/AddOnEditors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/locale/Culture.h"
#include "instruments/MeasurementType.h"
#include "instruments/ProbeTool.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/elements/editors/AddOnOptions.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI::AddOnEditors {
namespace {

using Options = std::shared_ptr<OptionDataList>;

// Sorts by the culture's collation, keeping equal texts in their order.
void SortByText(std::vector<std::shared_ptr<OptionData>>& options) {
  const engine::Culture& culture = engine::Culture::Current();
  std::stable_sort(options.begin(), options.end(), [&culture](const auto& a, const auto& b) {
    return culture.Compare(a->text, b->text) < 0;
  });
}

// Empty when the icon is missing or is not a font glyph, so a summary line is still built, just
// without its symbol.
std::string Glyph(const std::shared_ptr<ImageData>& icon) {
  if (!icon || !icon->fontIconImageData || !icon->fontIconImageData->glyph) return {};
  return icon->fontIconImageData->glyph->GetEncodedString();
}

// The chosen text is stored in the record exactly as it stands here, so changing one of these
// changes what is saved, not only what is shown.
const char* const kMeasurementTypes[] = {
    "Off",         "Voltage",    "Resistance", "Current",
    "Capacitance", "DC_Voltage", "DC_Current", "Refrigerant_Pressure",
    "Temperature", "Microamps",  "Diode",      "Frequency",
    "Length"};

// Stores a goal made of just this id and state; an empty state is allowed. Nothing happens when
// the element is gone.
void StoreGoal(const ViewRef& view, const std::string& id, const std::string& state) {
  if (WindowElementData* element = Element(view))
    element->actionObject(std::make_shared<ActionObjectPropertyData>(id, state));
}

}  // namespace

// Sets entries from the loader's admin lists apart from those of the live controllers. It is part
// of the option's text and so takes part in the sorting, but the stored names and ids are passed
// separately, without it.
std::string AdminMarker() {
  return "\xEF\x81\xB1  ";
}

// ---- teleport

Options TeleportLocationOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  // Makes the action for one location. It captures the bare name, so a marked and an unmarked
  // entry for the same place store the same value.
  const auto pick = [view](const std::string& location) {
    return [view, location] {
      if (WindowElementData* element = Element(view))
        element->inspectionTargetPropertyData(
            std::make_shared<InspectionTargetPropertyData>(location));
    };
  };
  list->options.push_back(Option("Add New Inspection Target", [view] {
    if (!view) return;
    WindowElementData* element = Element(view);
    const auto current = element ? element->inspectionTargetPropertyData() : nullptr;
    DialogManager::ShowPrompt(
        "Teleport Location", engine::Delegate<std::string>([view](std::string name) {
          WindowElementData* element = Element(view);
          if (element == nullptr) return;
          // The element gets its location before the loader is asked for, so a missing loader only
          // skips the bookkeeping below.
          element->inspectionTargetPropertyData(
              std::make_shared<InspectionTargetPropertyData>(name));
          if (UIRootLoader* loader = UIRootLoader::Instance()) {
            auto& admin = loader->inspectionTargetAdminDatas;
            // A record without a name compares unequal to any typed text, even an empty one, so it
            // does not count as known.
            const bool known = std::any_of(admin.begin(), admin.end(), [&](const auto& record) {
              return record.locationName == name;
            });
            if (!known) {
              InspectionTargetAdminData record;
              record.locationName = name;
              record.json = "";
              admin.push_back(std::move(record));
            }
          }
        }),
        current ? current->key : std::string(), "Set Teleport Location", "Set Teleport Location",
        FontAwesomeSolidHelper::GetIcon("map_marker_alt"), engine::Delegate<>([view] {
          if (WindowElementData* element = Element(view)) {
            // The entry has to be deleted before SetInspectionTarget runs, so that the view finds
            // it gone.
            element->DeletePropertyDataOfType(typeid(InspectionTargetPropertyData));
            view->SetInspectionTarget();
          }
        }),
        "Remove Teleport Location");
  }));
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    // These names are not matched against the live targets below: a location found in both places
    // is offered twice, once with the marker.
    for (const auto& record : loader->inspectionTargetAdminDatas) {
      const std::string name = record.locationName.value_or("");
      list->options.push_back(Option(AdminMarker() + name, pick(name)));
    }
  }
  if (ViewHandling::InspectionController* controller =
          ViewHandling::InspectionController::Instance()) {
    for (const auto& location : controller->targets) {
      if (location && !location->LocationName.empty())
        list->options.push_back(Option(location->LocationName, pick(location->LocationName)));
    }
  }
  // Sorting comes before "None" is added, which keeps that entry at the end. "Add New Inspection
  // Target" is already in the list and is sorted in among the locations.
  SortByText(list->options);
  list->options.push_back(NoneOption(view, typeid(InspectionTargetPropertyData),
                                     &WindowElementView::SetInspectionTarget));
  return list;
}

void SetTeleportLocationAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(TeleportLocationOptions(view), {}, "Set Teleport Location",
                                FontAwesomeSolidHelper::GetIcon("map_marker_alt"));
}

// ---- tool

Options ToolOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  for (const auto& tool : Instruments::ToolManager::tools()) {
    if (!tool) continue;
    const std::string name = tool->toolName;
    // Found out while the list is built, so the action carries a name and a flag and does not
    // depend on the tool still existing when it is picked.
    const bool probe = dynamic_cast<const Instruments::ProbeTool*>(tool.get()) != nullptr;
    list->options.push_back(Option(name, [view, name, probe] {
      WindowElementData* element = Element(view);
      if (element == nullptr) return;
      // Only a probe goes on to a choice of measurement; another tool is stored at once with an
      // empty type.
      if (!probe) {
        element->toolPropertyData(std::make_shared<ToolPropertyData>(name, ""));
        return;
      }
      // Nothing has been stored when this second list opens, so the element keeps its former tool
      // until a type is picked.
      auto types = std::make_shared<OptionDataList>();
      for (const char* type : kMeasurementTypes) {
        const std::string typeName = type;
        types->options.push_back(Option(typeName, [view, name, typeName] {
          if (WindowElementData* element = Element(view))
            element->toolPropertyData(std::make_shared<ToolPropertyData>(name, typeName));
        }));
      }
      // This "None" is for the whole tool property, not just for the measurement type.
      types->options.push_back(
          NoneOption(view, typeid(ToolPropertyData), &WindowElementView::SetTool));
      DialogManager::ShowSimpleList(types, {}, "Set Measurement Type",
                                    FontAwesomeSolidHelper::GetIcon("wrench"));
    }));
  }
  // The typed name goes to the element alone, with an empty measurement type. Nothing is added to
  // ToolManager here, unlike the teleport and action object prompts, which extend the loader's
  // lists.
  list->options.push_back(Option("Create New Tool", [view] {
    DialogManager::ShowPrompt(
        "Tool Name", engine::Delegate<std::string>([view](std::string name) {
          if (WindowElementData* element = Element(view))
            element->toolPropertyData(std::make_shared<ToolPropertyData>(name, ""));
        }),
        "Create New Tool", "Create New Tool", FontAwesomeSolidHelper::GetIcon("wrench"),
        engine::Delegate<>(), "Cancel");
  }));
  // The tools are not sorted: they keep the order of ToolManager, followed by the two fixed
  // entries.
  list->options.push_back(NoneOption(view, typeid(ToolPropertyData), &WindowElementView::SetTool));
  return list;
}

void SetToolAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(ToolOptions(view), {}, "Set Tool",
                                FontAwesomeSolidHelper::GetIcon("wrench"));
}

// ---- action objects

void AddNewActionObjectPrompt(WindowElementView& target) {
  ViewRef view(&target);
  WindowElementData* element = Element(view);
  std::string id;
  std::string state;
  // The prompt edits a single goal, so its fields are filled only when the element has exactly
  // one. With none or several they start empty.
  if (auto goals = element ? element->actionObject() : nullptr) {
    if (goals->actionObjects && goals->actionObjects->size() == 1 &&
        goals->actionObjects->front()) {
      id = goals->actionObjects->front()->actionID;
      state = goals->actionObjects->front()->expectedStateName.value_or("");
    }
  }
  // The answers arrive field by field; the goal is stored once all are in.
  auto typedId = std::make_shared<std::string>(id);
  // Shared strings, because the field callbacks and the confirm callback all run after this
  // function has returned. Both begin with the values shown, so a field that reports no change is
  // stored as it stood.
  auto typedState = std::make_shared<std::string>(state);
  DialogPrompt::Fields fields{
      std::make_shared<DialogPromptTextField>(
          "Action ID",
          engine::Delegate<std::string>([typedId](std::string text) { *typedId = text; }), id),
      std::make_shared<DialogPromptTextField>(
          "Expected State Name",
          engine::Delegate<std::string>([typedState](std::string text) { *typedState = text; }),
          state, nullptr)};
  DialogManager::ShowPrompt(
      fields,
      engine::Delegate<DialogPrompt::Answers>([view, typedId, typedState](DialogPrompt::Answers) {
        // Stored first, so the element has its goal even without a loader to remember it in.
        StoreGoal(view, *typedId, *typedState);
        UIRootLoader* loader = UIRootLoader::Instance();
        if (loader == nullptr) return;
        auto& admin = loader->actionObjectAdminDatas;
        // Looks for a record with the same id, so that further states join it instead of making a
        // second record. A record without an id compares as empty text.
        auto record = std::find_if(admin.begin(), admin.end(), [&](const auto& entry) {
          return entry.actionID.value_or("") == *typedId;
        });
        if (record == admin.end()) {
          admin.emplace_back(*typedId);
          // emplace_back can move the vector's storage and `record` still holds the old end, so
          // the iterator is taken anew.
          record = std::prev(admin.end());
        }
        if (!record->expectedStateNames) record->expectedStateNames.emplace();
        auto& names = *record->expectedStateNames;
        // Keeps each state once: for an id known with "open", typing "closed" gives "open",
        // "closed", and typing "open" again changes nothing.
        if (std::find(names.begin(), names.end(), *typedState) == names.end())
          names.push_back(*typedState);
      }),
      "Set Action Object", "Set Action Object", FontAwesomeRegularHelper::GetIcon("play_circle"),
      engine::Delegate<>([view] {
        if (WindowElementData* element = Element(view)) {
          element->DeletePropertyDataOfType(typeid(ActionObjectPropertyData));
          view->SetLabel();
        }
      }),
      "Remove Action Object");
}

Options ActionObjectOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  // Makes the action that opens the second list, the states of one action object. Id and names are
  // copied into it, because it runs after the loop that gathered them has ended; the list shows
  // the states as they were when the outer list was built.
  const auto states = [view](std::string id, std::vector<std::string> names, bool marked) {
    return [view, id, names, marked] {
      auto stateList = std::make_shared<OptionDataList>();
      for (const std::string& name : names)
        stateList->options.push_back(Option((marked ? AdminMarker() : "") + name,
                                            [view, id, name] { StoreGoal(view, id, name); }));
      // Keeps the action object as the goal but with no expected state, whereas the "None" of the
      // outer list is for the whole property.
      stateList->options.push_back(Option("None", [view, id] { StoreGoal(view, id, ""); }));
      DialogManager::ShowSimpleList(stateList, {}, "Set Expected State",
                                    FontAwesomeRegularHelper::GetIcon("play_circle"));
    };
  };
  list->options.push_back(Option("Add New Action Object", [view] {
    if (view) AddNewActionObjectPrompt(*view);
  }));
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    for (const auto& record : loader->actionObjectAdminDatas) {
      const std::string id = record.actionID.value_or("");
      // A record without stored states still gets an entry; its second list then offers "None"
      // alone.
      list->options.push_back(
          Option(AdminMarker() + id,
                 states(id, record.expectedStateNames.value_or(std::vector<std::string>{}), true)));
    }
  }
  for (const auto& object : InteractionSystem::ActionObjectController::actionObjects()) {
    if (!object) continue;
    std::vector<std::string> names;
    for (const auto& state : object->states) {
      if (state) names.push_back(state->Name);
    }
    // A live object's states are offered without the marker, even when the same id also has an
    // admin record above.
    list->options.push_back(Option(object->id, states(object->id, names, false)));
  }
  // As with the locations, "None" is added after the sorting so that it stays last.
  SortByText(list->options);
  list->options.push_back(
      NoneOption(view, typeid(ActionObjectPropertyData), &WindowElementView::SetLabel));
  return list;
}

void SetActionObjectAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(ActionObjectOptions(view), {}, "Set Action Object",
                                FontAwesomeRegularHelper::GetIcon("play_circle"));
}

std::shared_ptr<OptionData> SetActionObjectEditorOptionData(WindowElementView& target) {
  ViewRef view(&target);
  return std::make_shared<OptionData>("Set Action Object",
                                      FontAwesomeRegularHelper::GetIcon("play_circle"),
                                      engine::Delegate<>([view] {
                                        if (view) SetActionObjectAdminEditor(*view);
                                      }));
}

// ---- text add-ons

void SetHelpTextEditorAdminEditor(WindowElementView& target) {
  ViewRef view(&target);
  WindowElementData* element = Element(view);
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
      " More Info Text", engine::Delegate<std::string>([view](std::string text) {
        if (WindowElementData* element = Element(view)) element->moreInfo(text);
      }),
      element ? element->moreInfo() : std::string(), nullptr)};
  // This prompt takes no confirm callback: the text is stored by the field's own callback above.
  DialogManager::ShowPrompt(fields, "Set More Info Text", "Set More Info Text",
                            FontAwesomeSolidHelper::GetIcon("info"), engine::Delegate<>([view] {
                              if (WindowElementData* element = Element(view)) {
                                // Deleted by the entry's name in the record, which differs from
                                // the accessor's name, moreInfo. Changing only one of the two
                                // would leave the remove button without effect.
                                element->DeletePropertyData("helpText");
                                view->SetMoreInfo();
                              }
                            }),
                            "Remove More Info Text");
}

void SetExternalLinkEditorAdminEditor(WindowElementView& target) {
  ViewRef view(&target);
  WindowElementData* element = Element(view);
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
      "URL", engine::Delegate<std::string>([view](std::string text) {
        if (WindowElementData* element = Element(view)) element->externalLink(text);
      }),
      element ? element->externalLink() : std::string(), nullptr)};
  // Works like the prompt for the info text: the field stores the address, and the remove button
  // deletes the entry before the view is told.
  DialogManager::ShowPrompt(fields, "Set External Link", "Set External Link",
                            FontAwesomeSolidHelper::GetIcon("link"), engine::Delegate<>([view] {
                              if (WindowElementData* element = Element(view)) {
                                element->DeletePropertyData("externalLink");
                                view->SetExternalLink();
                              }
                            }),
                            "Remove External Link");
}

// ---- answer dependence

void AnswerDependentElementEditor(WindowElementView& target) {
  // Takes one of two ways. An element that already depends on a question goes straight to that
  // question's prompt, with its present answers; otherwise a list of the group's questions opens.
  // Both end in `store`, so storing and removing are handled in one place.
  ViewRef view(&target);
  WindowElementData* element = Element(view);
  if (element == nullptr) return;
  // The chosen property is stored; none removes it. The label follows either way.
  const InputElementView::AnswerDependentCallback store =
      [view](std::shared_ptr<AnswerDependentPropertyData> property) {
        WindowElementData* element = Element(view);
        if (element == nullptr) return;
        if (property)
          element->SetPropertyDataOfType(std::move(property));
        else
          element->DeletePropertyDataOfType(typeid(AnswerDependentPropertyData));
        view->SetLabel();
      };
  UIRootLoader* loader = UIRootLoader::Instance();
  if (auto current = element->answerDependentProperty()) {
    // Null when there is no loader, when the key is not found or when it names something other
    // than an input. The code then falls through to the list, where a dependence on a lost
    // question can be replaced or removed.
    auto question = std::dynamic_pointer_cast<InputElementData>(
        loader ? loader->GetSceneData(current->key) : nullptr);
    if (question) {
      const std::vector<std::string> answers =
          current->answers ? *current->answers : std::vector<std::string>{};
      // A question that is not drawn has no view to ask, so the prompt is built from the record's
      // id and label. `answers` is a local passed by address, so it may only be read during the
      // call.
      if (InputElementView* questionView = question->inputView())
        questionView->AnswerDependentElementOptionAction(store, &answers);
      else
        InputElementView::ShowAnswerDependentPrompt(question->id, question->label(), store,
                                                    &answers);
      return;
    }
  }
  auto list = std::make_shared<OptionDataList>();
  // A null group, or one that is not itself a record, leaves the list with "None" alone.
  if (auto* group = dynamic_cast<const UIData*>(element->uiDataGroup())) {
    for (const auto& record : group->GetChildren(true)) {
      auto question = std::dynamic_pointer_cast<InputElementData>(record);
      InputElementView* questionView = question ? question->inputView() : nullptr;
      // The option is made by the question's view, so a question without one is not offered here.
      if (questionView) list->options.push_back(questionView->AnswerDependentElementOption(store));
    }
  }
  // Passing null makes `store` delete the property.
  list->options.push_back(Option("None", [store] { store(nullptr); }));
  DialogManager::ShowSimpleList(list, {}, "Answer Dependent Element",
                                FontAwesomeSolidHelper::GetIcon("question"));
}

// ---- summary

std::string AddOnAdminSummary(const WindowElementData& data) {
  std::string lines;
  // Appends one linked line of glyph, two spaces and value. Each line opens with its own line
  // break, so the heading can be set in front at the end without a special case for the first.
  const auto line = [&lines](const char* link, const std::shared_ptr<ImageData>& icon,
                             const std::string& value) {
    lines += "\n<link=\"";
    lines += link;
    lines += "\">" + Glyph(icon) + "  " + value + "</link>";
  };
  if (auto teleport = data.inspectionTargetPropertyData())
    line("Link-IT", FontAwesomeSolidHelper::GetIcon("map_marker_alt"), teleport->key);
  if (auto tool = data.toolPropertyData())
    line("Link-T", FontAwesomeSolidHelper::GetIcon("wrench"), tool->key);
  // The text add-ons are judged by their content, so an empty text gives no line; the property
  // add-ons are listed as soon as the property exists.
  if (const std::string info = data.moreInfo(); !info.empty())
    line("Link-MI", FontAwesomeSolidHelper::GetIcon("info"), info);
  if (const std::string link = data.externalLink(); !link.empty())
    line("Link-EL", FontAwesomeSolidHelper::GetIcon("link"), link);
  if (auto tour = data.interactionHelper())
    line("Link-IH", FontAwesomeSolidHelper::GetIcon("question"), tour->GetInteractionHelperName());
  if (auto goals = data.actionObject()) {
    if (goals->actionObjects) {
      // One line per goal, such as "valve - open"; without an expected state it ends after the
      // dash. The goals share one link name, so a link tells the kind of add-on and not which goal
      // it belongs to.
      for (const auto& goal : *goals->actionObjects) {
        if (goal)
          line("Link-AO", FontAwesomeRegularHelper::GetIcon("play_circle"),
               goal->actionID + " - " + goal->expectedStateName.value_or(""));
      }
    }
  }
  if (auto window = data.resourceWindowToggle())
    line("Link-RW", FontAwesomeRegularHelper::GetIcon("window_maximize"),
         window->ResourceWindowName());
  if (auto guide = data.procedureGuide())
    line("Link-PG", FontAwesomeRegularHelper::GetIcon("list_alt"), guide->ProcedureGuideName());
  // The heading appears only above at least one line. Without add-ons the result is empty, so it
  // can be appended to other text without a check.
  return lines.empty() ? std::string() : "\n<b>AddOns:</b>" + lines;
}

}  // namespace Quorvanta::UI::ResourceUI::AddOnEditors
