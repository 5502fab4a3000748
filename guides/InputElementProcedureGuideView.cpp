/*
 * Shows the start button of a procedure-guide input and builds the editor menus for its guide,
 * correct answer and answer-dependent options. The button's state lives in the record: Draw finds
 * and binds the button, and RefreshButton copies text, colour and usability onto it. A press goes
 * to the record's Press, which can call RefreshButton itself through SetButton. The menus list the
 * guide's end cards through EndCards and write the choice to the record from callbacks that run
 * later, so those that need the view hold it through a Ref and check it first.
 */
#include "guides/InputElementProcedureGuideView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "guides/InputElementProcedureGuideData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideModel.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(InputElementProcedureGuideView) {
  engine::RegisterClass<InputElementProcedureGuideView>(
      "Quorvanta.UI.ResourceUI.InputElementProcedureGuideView", kSystemModule, registry);
}

namespace {

// Static initialisation offers this view as a child kind, so the option appears without a set-up
// call.
const bool childKind = [] {
  WindowKinds::RegisterChildKind("InputElementProcedureGuideView",
                                 &InputElementProcedureGuideView::AddAsChildElementOption);
  return true;
}();

}  // namespace

// Points the button reference at the copy's own button when the view is cloned.
void InputElementProcedureGuideView::RemapRefs(const engine::RefRemap& remap) {
  InputElementView::RemapRefs(remap);
  remap(button);
}

// Null while no record is set or when it is of another kind; callers check for both at once.
InputElementProcedureGuideData* InputElementProcedureGuideView::guideData() const {
  return dynamic_cast<InputElementProcedureGuideData*>(data.get());
}

void InputElementProcedureGuideView::Draw(std::shared_ptr<UIData> record) {
  InputElementView::Draw(std::move(record));
  // The route matches the "Button" that RegisterTemplate puts under the content area. If it is not
  // found, button is null and the other methods skip it.
  engine::Transform* node = transform()->Find(kButtonRoute);
  button = node ? node->sceneObject()->GetComponent<QuorvantaButton>() : nullptr;
  if (button) {
    engine::Ref<InputElementProcedureGuideView> self(this);
    button->onClick.AddListener(this, engine::Delegate<>([self] {
                                  if (self) self->StartProcedureGuide();
                                }));
  }
  RefreshButton();
}

// Needs both the button and the record, so it may be called before Draw and then does nothing.
void InputElementProcedureGuideView::RefreshButton() {
  InputElementProcedureGuideData* guide = guideData();
  if (!button || guide == nullptr) return;
  button->SetText(guide->buttonText());
  button->SetColor(StyleColor(guide->buttonColor()));
  button->interactable(guide->buttonInteractable());
}

void InputElementProcedureGuideView::StartProcedureGuide() {
  // The press can launch a guide or submit an assessment, and the view may be gone afterwards; the
  // Ref shows whether it is still there to refresh.
  const engine::Ref<InputElementProcedureGuideView> self(this);
  if (InputElementProcedureGuideData* guide = guideData()) guide->Press();
  if (self) RefreshButton();
}

void InputElementProcedureGuideView::OnPGCompleted(float score, const std::string& answerId) {
  if (InputElementProcedureGuideData* guide = guideData()) guide->OnPGCompleted(score, answerId);
  RefreshButton();
}

void InputElementProcedureGuideView::SetProcedureGuide() {
  InputElementView::SetProcedureGuide();
  // Must follow the base call, which handles the strip for inputs in general; here the strip's
  // guide button is hidden whatever that call did.
  if (addOnButtonsContainer) addOnButtonsContainer->ShowHideProcedureGuideButton(false, 0.0f);
  // Usability depends on the guide add-on, which has just been set or removed.
  RefreshButton();
}

// Locks through the canvas group and not through the button's own interactable flag, because
// RefreshButton rewrites that flag and would undo the lock.
void InputElementProcedureGuideView::LockAnswer(bool locked) {
  if (!button) return;
  if (auto* group = button->sceneObject()->GetComponent<engine::CanvasGroup>())
    group->interactable(!locked);
}

// Goes from the add-on's key to the scene record and on to its end cards. A missing add-on, loader
// or guide window gives an empty list, so the menus then show only their fixed entries.
std::vector<std::shared_ptr<UIData>> InputElementProcedureGuideView::EndCards() const {
  InputElementProcedureGuideData* guide = guideData();
  auto property = guide ? guide->procedureGuide() : nullptr;
  UIRootLoader* loader = UIRootLoader::Instance();
  if (property == nullptr || loader == nullptr) return {};
  auto window =
      std::dynamic_pointer_cast<ProcedureGuideWindowData>(loader->GetSceneData(property->key));
  if (window == nullptr) return {};
  return GuideModel::GetProcedureGuideAnswers(window);
}

void InputElementProcedureGuideView::SetProcedureGuideEditorAdminEditor() {
  engine::Ref<InputElementProcedureGuideView> self(this);
  auto list = std::make_shared<OptionDataList>();
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    for (const auto& record : loader->ListDataOfType(typeid(ProcedureGuideWindowData))) {
      if (!record) continue;
      // The callback keeps the id and not the record, so an open list does not hold on to the
      // guide window.
      const std::string id = record->id;
      list->options.push_back(std::make_shared<OptionData>(
          record->label(), nullptr, engine::Delegate<>([self, id] {
            InputElementProcedureGuideData* guide = self ? self->guideData() : nullptr;
            if (guide == nullptr) return;
            // The second argument is left empty because no end card is chosen here; the record's
            // start then depends on the correct answer being set.
            guide->procedureGuide(std::make_shared<ProcedureGuidePropertyData>(id, ""));
            self->SetProcedureGuide();
          })));
    }
  }
  list->options.push_back(std::make_shared<OptionData>(
      "None", nullptr, engine::Delegate<>([self] {
        InputElementProcedureGuideData* guide = self ? self->guideData() : nullptr;
        if (guide == nullptr) return;
        // Removes the add-on itself, after which buttonInteractable is false and the refresh below
        // disables the button.
        guide->DeletePropertyDataOfType(typeid(ProcedureGuidePropertyData));
        self->SetProcedureGuide();
      })));
  DialogManager::ShowSimpleList(list, {}, "Procedure Guide",
                                FontAwesomeRegularHelper::GetIcon("list_alt"));
}

std::shared_ptr<OptionData> InputElementProcedureGuideView::SetCorrectAnswerEditorOptionData() {
  engine::Ref<InputElementProcedureGuideView> self(this);
  return std::make_shared<OptionData>(
      "Set Correct Answer", FontAwesomeSolidHelper::GetIcon("check"), engine::Delegate<>([self] {
        if (!self) return;
        // The list is built when the option is chosen, not when the menu is made, so it shows the
        // end cards of the guide set at that moment.
        auto list = std::make_shared<OptionDataList>();
        for (const auto& card : self->EndCards()) {
          if (!card) continue;
          const std::string id = card->id;
          list->options.push_back(
              std::make_shared<OptionData>(card->label(), nullptr, engine::Delegate<>([self, id] {
                                             if (self && self->guideData())
                                               self->guideData()->correctAnswer(id);
                                           })));
        }
        // Passes no value instead of an id, which clears the answer key.
        list->options.push_back(
            std::make_shared<OptionData>("No Answer", nullptr, engine::Delegate<>([self] {
                                           if (self && self->guideData())
                                             self->guideData()->correctAnswer(std::nullopt);
                                         })));
        DialogManager::ShowSimpleList(list, {}, "Set Correct Answer",
                                      FontAwesomeSolidHelper::GetIcon("check"));
      }));
}

// Shows a checkbox per end card plus "Not Answered" and turns the ticks into a property through
// the callback. With cards a and b the rows are a, b, Not Answered; ticks on rows 0 and 2 give the
// answers "a" and "".
void InputElementProcedureGuideView::AnswerDependentElementOptionAction(
    AnswerDependentCallback callback, const std::vector<std::string>* prefilled) {
  std::vector<std::string> ids;
  DialogManager::Texts texts;
  for (const auto& card : EndCards()) {
    if (!card) continue;
    // ids and texts grow together, so row i of the dialog belongs to ids[i]; a null card is left
    // out of both.
    ids.push_back(card->id);
    texts.push_back(card->label());
  }
  texts.push_back("Not Answered");
  auto presets = std::make_shared<std::vector<bool>>(ids.size(), false);
  if (prefilled && !prefilled->empty()) {
    const auto has = [prefilled](const std::string& text) {
      return std::find(prefilled->begin(), prefilled->end(), text) != prefilled->end();
    };
    for (size_t i = 0; i < ids.size(); ++i)
      (*presets)[i] = has(ids[i]);
    // An empty string stands for "not answered" in the stored answers, and its row comes after the
    // cards.
    presets->push_back(has(""));
  }
  // Copied now, like ids, so the dialog's callback needs neither the view nor its record.
  const std::string elementId = data ? data->id : std::string();
  DialogManager::ShowCheckboxList(
      texts,
      engine::Delegate<DialogManager::Flags>([callback, elementId,
                                              ids](DialogManager::Flags ticked) {
        auto answers = std::make_shared<std::vector<std::string>>();
        for (size_t i = 0; ticked && i < ticked->size() && i < ids.size(); ++i) {
          if ((*ticked)[i]) answers->push_back(ids[i]);
        }
        // The row just past the cards is "Not Answered"; the size check comes first because the
        // dialog may return fewer flags.
        if (ticked && ticked->size() > ids.size() && (*ticked)[ids.size()]) answers->push_back("");
        if (!callback) return;
        // No tick at all is reported as null, the same as the delete button, so an empty property
        // is never handed on.
        if (answers->empty())
          callback(nullptr);
        else
          callback(std::make_shared<AnswerDependentPropertyData>(elementId, std::move(answers)));
      }),
      "Set Answer Dependent Options", data ? data->label() : std::string(),
      FontAwesomeSolidHelper::GetIcon("question"), engine::Delegate<>([callback] {
        if (callback) callback(nullptr);
      }),
      "Delete Answer Dependent Property", presets);
}

OptionDataList InputElementProcedureGuideView::EditorOptions() {
  OptionDataList list = InputElementView::EditorOptions();
  UseOwnCorrectAnswerOption(list);
  // Put at the front, ahead of the options inherited from the base.
  list.options.insert(list.options.begin(), AddOnEditors::SetActionObjectEditorOptionData(*this));
  return list;
}

void InputElementProcedureGuideView::SetLayoutHorizontal() {
  InputElementView::SetLayoutHorizontal();
  const InputElementProcedureGuideData* guide = guideData();
  // Without a record the element is laid out as not vertical. The inset is passed only in this
  // horizontal pass.
  PlaceControlHorizontal(button.get(), guide && guide->isVertical(), kFeedbackInset);
}

void InputElementProcedureGuideView::SetLayoutVertical() {
  InputElementView::SetLayoutVertical();
  const InputElementProcedureGuideData* guide = guideData();
  PlaceControlVertical(button.get(), guide && guide->isVertical());
}

std::shared_ptr<OptionData> InputElementProcedureGuideView::AddAsChildElementOption(
    UIView* parentView, engine::Transform* contentParent) {
  // The option may be chosen long after the menu was made, so both targets are held as Refs; a
  // parent that is gone by then cancels the action.
  engine::Ref<UIView> into(parentView);
  engine::Ref<engine::Transform> where(contentParent);
  return std::make_shared<OptionData>(
      "Input Element/Procedure Guide", nullptr, engine::Delegate<>([into, where] {
        if (!into) return;
        // Made inside the callback, so each choice adds a record of its own.
        auto record = std::make_shared<InputElementProcedureGuideData>();
        ResourceElementBaseExtensions::AddAsChildElement(into.get(), record, where.get());
      }));
}

}  // namespace Quorvanta::UI::ResourceUI
