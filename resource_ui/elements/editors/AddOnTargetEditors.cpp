/*
 * Builds the lists from which an element is given a guided tour, a resource window or a procedure
 * guide. Entries capture a view reference and plain ids, and write to the element's record only
 * when chosen. A guide takes two steps: its entry opens a second list of branch answers, and
 * choosing there stores guide and answer together. The "None" entry of each first list removes the
 * add-on again.
 */
#include "resource_ui/elements/editors/AddOnTargetEditors.h"

#include <functional>
#include <typeinfo>
#include <utility>

#include "resource_ui/GuideRecordHooks.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/elements/editors/AddOnOptions.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/TourService.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI::AddOnEditors {
namespace {

using Options = std::shared_ptr<OptionDataList>;

std::shared_ptr<ImageData> GuideIcon() {
  return FontAwesomeRegularHelper::GetIcon("list_alt");
}

}  // namespace

// ---- guided tours

Options InteractionHelperOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  for (const auto& tour : TourService::List()) {
    // Copied because the entry runs after this loop has ended and must not depend on the tour
    // object.
    const std::string id = tour.id;
    list->options.push_back(Option(tour.name, [view, id] {
      if (WindowElementData* element = Element(view))
        element->interactionHelper(std::make_shared<InteractionHelperPropertyData>(id));
    }));
  }
  // Added outside the loop, so an add-on can be removed even when there are no tours to list.
  list->options.push_back(NoneOption(view, typeid(InteractionHelperPropertyData),
                                     &WindowElementView::SetInteractionHelper));
  return list;
}

void SetInteractionHelperEditorAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(InteractionHelperOptions(view), {}, "Interaction Helper",
                                FontAwesomeSolidHelper::GetIcon("question"));
}

// ---- resource windows

Options ResourceWindowToggleOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  // Without a loader the list holds only "None".
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    for (ResourceWindowView* window : loader->GetResourceElementsOfType<ResourceWindowView>()) {
      // Both the id and the label come from the window's record, so a window without one cannot be
      // offered.
      if (!window || !window->data) continue;
      const std::string id = window->data->id;
      // The entry keeps the window's id and not its pointer, so it does not need that window to
      // exist when chosen.
      list->options.push_back(Option(window->data->label(), [view, id] {
        if (WindowElementData* element = Element(view))
          element->resourceWindowToggle(std::make_shared<ResourceWindowTogglePropertyData>(id));
      }));
    }
  }
  list->options.push_back(NoneOption(view, typeid(ResourceWindowTogglePropertyData),
                                     &WindowElementView::SetResourceWindowToggle));
  return list;
}

void SetResourceWindowToggleEditorAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(ResourceWindowToggleOptions(view), {}, "Resource Window Toggle",
                                FontAwesomeRegularHelper::GetIcon("window_maximize"));
}

// ---- procedure guides

Options BranchAnswerOptions(WindowElementView& target, const std::string& guideId) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  UIRootLoader* loader = UIRootLoader::Instance();
  // The list stays empty without a loader, a matching guide or an answers hook. There is no "None"
  // here; removal belongs to the first list.
  if (loader == nullptr) return list;
  UIDataPtr guide;
  for (const auto& record : loader->sceneData) {
    // The id alone is not enough: the record must also be a guide window, and the first match ends
    // the search.
    if (record && record->id == guideId && GuideRecordHooks::IsGuideWindow(record)) {
      guide = record;
      break;
    }
  }
  const auto& answers = GuideRecordHooks::answers();
  if (!guide || !answers) return list;
  for (const UIDataPtr& card : answers(guide)) {
    if (!card) continue;
    const std::string cardId = card->id;
    list->options.push_back(Option(card->label(), [view, guideId, cardId] {
      // Guide and card are written in one property. Closing this list without a choice leaves the
      // element as it was, because picking the guide has stored nothing yet.
      if (WindowElementData* element = Element(view))
        element->procedureGuide(std::make_shared<ProcedureGuidePropertyData>(guideId, cardId));
    }));
  }
  return list;
}

Options ProcedureGuideOptions(WindowElementView& target) {
  ViewRef view(&target);
  auto list = std::make_shared<OptionDataList>();
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    for (const auto& record : loader->sceneData) {
      if (!GuideRecordHooks::IsGuideWindow(record)) continue;
      const std::string id = record->id;
      list->options.push_back(Option(record->label(), [view, id] {
        // The second list is built from the view itself, so the reference is tested before it is
        // dereferenced. Building it only now means the cards are read when the guide is picked,
        // not when the first list opened.
        if (!view) return;
        DialogManager::ShowSimpleList(BranchAnswerOptions(*view.get(), id), {}, "Set Branch Answer",
                                      GuideIcon());
      }));
    }
  }
  // Clears the guide and its branch answer together, since both sit in the one property.
  list->options.push_back(
      NoneOption(view, typeid(ProcedureGuidePropertyData), &WindowElementView::SetProcedureGuide));
  return list;
}

void SetProcedureGuideEditorAdminEditor(WindowElementView& view) {
  DialogManager::ShowSimpleList(ProcedureGuideOptions(view), {}, "Procedure Guide", GuideIcon());
}

}  // namespace Quorvanta::UI::ResourceUI::AddOnEditors
