#include "guides/procedure/ProcedureGuideCardEditing.h"

#include <algorithm>
#include <unordered_set>

#include "diagrams/authoring/EMSUnitTestEditor.h"
#include "engine/core/Log.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/elements/editors/AddOnTargetEditors.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using CardPtr = ProcedureGuideCardEditing::CardPtr;

std::string Text(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string();
}

// Looks the view up when a button is pressed: the card may have been redrawn or deleted.
struct CardHandle {
  ProcedureGuideWindowView* window = nullptr;
  std::weak_ptr<GuideCardElementData> card;
  ProcedureGuideCardElementView* view() const {
    auto record = card.lock();
    return window && record ? window->ViewOf(record.get()) : nullptr;
  }
};

CardHandle HandleOf(ProcedureGuideCardElementView& view) {
  return {view.procedureGuideWindow, view.data};
}

// The subtree of `top`, `top` first, each record once.
std::vector<UIDataPtr> Subtree(const UIDataPtr& top) {
  std::vector<UIDataPtr> result;
  std::unordered_set<const UIData*> seen;
  std::vector<UIDataPtr> stack{top};
  while (!stack.empty()) {
    UIDataPtr next = stack.back();
    stack.pop_back();
    if (next == nullptr || !seen.insert(next.get()).second) continue;
    result.push_back(next);
    const auto kids = next->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back(*it);
  }
  return result;
}

void Refresh(ProcedureGuideCardElementView* view) {
  if (view == nullptr) return;
  view->AddAnswerButtons();
  ProcedureGuideCardEditing::DrawTreeLines(*view);
  if (view->procedureGuideWindow) view->procedureGuideWindow->SetDirty();
}

}  // namespace

CardPtr ProcedureGuideCardEditing::NewCard(const UIData& owner) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  auto card = std::make_shared<ProcedureGuideCardElementData>();
  card->parentResourceData = owner.parentResourceData;
  loader->sceneData.push_back(card);
  return card;
}

void ProcedureGuideCardEditing::DrawTreeLines(ProcedureGuideCardElementView& top) {
  ProcedureGuideWindowView* window = top.procedureGuideWindow;
  if (window == nullptr) return;
  std::vector<ProcedureGuideCardElementView*> stack{&top};
  std::unordered_set<ProcedureGuideCardElementView*> seen;
  while (!stack.empty()) {
    ProcedureGuideCardElementView* view = stack.back();
    stack.pop_back();
    if (view == nullptr || view->data == nullptr || !seen.insert(view).second) continue;
    const CardHandle self = HandleOf(*view);

    if (!view->addChildBranch) {
      view->addChildBranch = std::make_unique<ProcedureGuideTreeLine>();
      view->addChildBranch->Start(&window->formatter());
    }
    view->addChildBranch->Initialize(view);
    const bool hasChildren = !view->data->childrenIDs.empty();
    const bool showsChildren = !view->activeChildren().empty();
    if (!hasChildren) {
      view->addChildBranch->SetAddChildToParentButton([self] {
        if (auto* v = self.view()) AddChildCard(*v, nullptr, -1);
      });
    } else if (!showsChildren) {
      view->addChildBranch->SetAddChildToParentButton([self] {
        auto* v = self.view();
        if (v == nullptr) return;
        v->procedureGuideWindow->DrawChildren(*v->data);
        v->OnAdminEditMode(v->procedureGuideWindow->editMode());
        DrawTreeLines(*v);
        v->procedureGuideWindow->SetDirty();
      });
    } else {
      view->addChildBranch->SetAddParentToChildButton([self] {
        if (auto* v = self.view()) AddChildCard(*v, nullptr, -1);
      });
    }

    auto parent = std::dynamic_pointer_cast<GuideCardElementData>(view->data->parent());
    if (parent != nullptr) {
      if (!view->parentChildBranch) {
        view->parentChildBranch = std::make_unique<ProcedureGuideTreeLine>();
        view->parentChildBranch->Start(&window->formatter());
      }
      ProcedureGuideCardElementView* parentView = window->ViewOf(parent.get());
      view->parentChildBranch->Initialize(parentView, view, view->data->answer());
      const CardHandle up{window, parent};
      const auto& siblings = parent->childrenIDs;
      if (!siblings.empty() && siblings.front() == view->data->id) {
        view->parentChildBranch->SetAddChildToParentButton([up] {
          auto* p = up.view();
          if (p == nullptr) return;
          auto record = up.card.lock();
          AddChildCard(
              *p, [record](const CardPtr& added) { InsertLevel(record, added); }, -1);
        });
      }
      std::weak_ptr<UIData> childRecord = view->data;
      view->parentChildBranch->SetAddParentToChildButton([up, childRecord] {
        auto* p = up.view();
        auto record = up.card.lock();
        auto child = childRecord.lock();
        if (p == nullptr || child == nullptr) return;
        const auto& ids = record->childrenIDs;
        const int index =
            static_cast<int>(std::find(ids.begin(), ids.end(), child->id) - ids.begin());
        AddChildCard(
            *p, [record, child](const CardPtr& added) { InsertAbove(record, child, added); },
            index);
      });
    }
    for (const auto& childId : view->data->childrenIDs) {
      if (auto* child = window->ViewOfId(childId)) stack.push_back(child);
    }
  }
}

DialogPrompt* ProcedureGuideCardEditing::AddChildCard(ProcedureGuideCardElementView& view,
                                                      OnCard onFinished, int index) {
  const CardHandle self = HandleOf(view);
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>("Answer"),
                              std::make_shared<DialogPromptTextField>("Summary Text"),
                              std::make_shared<DialogPromptTextField>("Question Text")};
  engine::Delegate<DialogPrompt::Answers> onAdd(
      [self, onFinished, index](DialogPrompt::Answers answers) {
        auto* v = self.view();
        if (v == nullptr || answers.size() < 3) return;
        const CardPtr added =
            AddNewCardResponse(*v, {Text(answers[0]), Text(answers[1]), Text(answers[2])}, index);
        if (added && onFinished) onFinished(added);
      });
  DialogPrompt* prompt = DialogManager::CreatePrompt();
  if (prompt == nullptr) return nullptr;
  const auto icon = FontAwesomeSolidHelper::GetIcon("plus");
  if (UIDataCopier::CanPaste(typeid(*view.data))) {
    prompt->Initialize(
        std::move(fields), std::move(onAdd), "Add Child Card", "Add Child Card", icon, {}, "Cancel",
        engine::Delegate<>([self, prompt] {
          auto* v = self.view();
          if (v == nullptr) return;
          auto copied = UIDataCopier::primaryCopied();
          auto answer = copied ? copied->GetPropertyData<StringPropertyData>("answer") : nullptr;
          if (answer == nullptr || answer->data.value_or("").empty()) {
            DialogManager::ShowPrompt("Answer",
                                      engine::Delegate<std::string>([self](std::string text) {
                                        if (auto* again = self.view()) PasteNewCard(*again, text);
                                      }),
                                      "Add Child Card", "Add Child Card",
                                      FontAwesomeSolidHelper::GetIcon("plus"), {}, "Cancel");
          } else {
            PasteNewCard(*v, "");
          }
          prompt->Hide();
        }),
        "Paste From Clipboard");
  } else {
    prompt->Initialize(std::move(fields), std::move(onAdd), "Add Child Card", "Add Child Card",
                       icon, {}, "Cancel");
  }
  prompt->Show();
  return prompt;
}

CardPtr ProcedureGuideCardEditing::AddNewCardResponse(ProcedureGuideCardElementView& view,
                                                      const std::vector<std::string>& responses,
                                                      int index) {
  if (view.data == nullptr || responses.size() < 3) return nullptr;
  for (const auto& text : responses) {
    if (text.empty()) return nullptr;
  }
  CardPtr card = NewCard(*view.data);
  if (card == nullptr) return nullptr;
  card->label(responses[1]);
  view.data->AddChild(*card, index);
  card->answer(responses[0]);
  card->question(responses[2]);
  card->Initialize();
  ProcedureGuideWindowView* window = view.procedureGuideWindow;
  const CardHandle self = HandleOf(view);
  if (window) window->DrawChildren(*view.data);
  Refresh(self.view());
  return card;
}

CardPtr ProcedureGuideCardEditing::PasteNewCard(ProcedureGuideCardElementView& view,
                                                const std::string& newAnswer) {
  if (view.data == nullptr || !UIDataCopier::CanPaste(typeid(*view.data))) return nullptr;
  auto pasted =
      std::dynamic_pointer_cast<GuideCardElementData>(UIDataCopier::PasteAsNew(view.data, true));
  if (pasted == nullptr) return nullptr;
  for (const auto& record : Subtree(pasted))
    record->parentResourceData = view.data->parentResourceData;
  pasted->Initialize();
  pasted->SetStepNumber(view.data->stepNumber + 1, true);
  if (!newAnswer.empty()) pasted->answer(newAnswer);
  const CardHandle self = HandleOf(view);
  if (view.procedureGuideWindow) view.procedureGuideWindow->DrawChildren(*view.data);
  Refresh(self.view());
  return pasted;
}

void ProcedureGuideCardEditing::InsertLevel(const UIDataPtr& parent, const CardPtr& inserted) {
  if (parent == nullptr || inserted == nullptr) return;
  for (const auto& child : parent->children()) {
    if (child == inserted) continue;
    parent->DeleteChild(*child);
    inserted->AddChild(*child);
  }
  auto& window = ProcedureGuideWindowView::Get();
  if (auto* view = window.ViewOf(inserted.get())) Refresh(view);
  if (auto* view = window.ViewOf(parent.get())) Refresh(view);
}

void ProcedureGuideCardEditing::InsertAbove(const UIDataPtr& parent, const UIDataPtr& child,
                                            const CardPtr& inserted) {
  if (parent == nullptr || child == nullptr || inserted == nullptr) return;
  inserted->AddChild(*child);
  parent->DeleteChild(*child);
  auto& window = ProcedureGuideWindowView::Get();
  if (auto* view = window.ViewOf(inserted.get())) Refresh(view);
  if (auto* view = window.ViewOf(parent.get())) Refresh(view);
}

CardPtr ProcedureGuideCardEditing::DuplicateChild(ProcedureGuideCardElementView& parent,
                                                  ProcedureGuideCardElementView& toCopy,
                                                  const std::string& answer) {
  if (parent.data == nullptr || toCopy.data == nullptr || answer.empty()) return nullptr;
  const CardHandle self = HandleOf(parent);
  CardPtr card = NewCard(*parent.data);
  if (card == nullptr) return nullptr;
  parent.data->AddChild(*card);
  card->Initialize();
  if (parent.procedureGuideWindow) parent.procedureGuideWindow->DrawCard(card);
  UIDataCopier::CopyToClipboard(toCopy.data);
  // The copy takes the card's entries (label, question, add-ons, flags), not its children.
  if (auto copied = UIDataCopier::primaryCopied()) {
    card->propertyData.clear();
    for (const auto& entry : copied->propertyData) {
      if (entry) card->propertyData.push_back(entry->Clone());
    }
  }
  card->answer(answer);
  auto* parentView = self.view();
  if (parentView && parentView->procedureGuideWindow) {
    if (auto* copyView = parentView->procedureGuideWindow->ViewOf(card.get())) copyView->SetLabel();
  }
  Refresh(parentView);
  return card;
}

DialogAlert* ProcedureGuideCardEditing::ConfirmDelete(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  DialogAlert* alert = DialogManager::CreateAlert();
  if (alert == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  const std::string body = "Are you sure you want to delete " + view.data->label() + "?";
  const auto icon = FontAwesomeSolidHelper::GetIcon("trash");
  engine::Delegate<> remove([self] {
    if (auto* v = self.view()) Delete(*v);
  });
  if (!view.data->childrenIDs.empty() && !view.isTopLevel()) {
    alert->Initialize(body, engine::Delegate<>([self] {
                        if (auto* v = self.view()) DeleteKeepChildren(*v);
                      }),
                      "Delete (keep children)", "Delete", icon, std::move(remove), "Delete",
                      engine::Delegate<>([alert] { alert->Hide(); }), "Cancel");
  } else {
    alert->Initialize(body, std::move(remove), "Delete", "Delete", icon, {}, "Cancel");
  }
  alert->Show();
  return alert;
}

void ProcedureGuideCardEditing::Delete(ProcedureGuideCardElementView& view) {
  ProcedureGuideWindowView* window = view.procedureGuideWindow;
  const CardPtr card = view.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  const auto parentCard = std::dynamic_pointer_cast<GuideCardElementData>(parent);
  const std::vector<UIDataPtr> gone = Subtree(card);
  // `view` is destroyed here.
  if (window) window->DestroyView(*card);
  if (parent) parent->DeleteChild(*card);
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader) {
    std::unordered_set<const UIData*> doomed;
    for (const auto& record : gone)
      doomed.insert(record.get());
    std::erase_if(loader->sceneData,
                  [&doomed](const UIDataPtr& record) { return doomed.count(record.get()) > 0; });
    loader->DeleteCorrectAnswer(card->id, true);
    // A target entry naming a card that is gone would block the guide's other ways of
    // finding its target at the next load: it goes with the card.
    GuideModel* model = window ? window->model : nullptr;
    if (model && model->state().window) {
      const std::string& windowId = model->state().window->id;
      const std::string target = loader->GetCorrectAnswer(windowId);
      const bool dangling = std::any_of(gone.begin(), gone.end(),
                                        [&target](const UIDataPtr& r) { return r->id == target; });
      if (!target.empty() && dangling) {
        std::erase_if(loader->answers,
                      [&windowId](const AnswerKey& entry) { return entry.id == windowId; });
        model->state().correctAnswerPath.clear();
      }
    }
  }
  if (window == nullptr) return;
  if (parentCard) {
    Refresh(window->ViewOf(parentCard.get()));
  } else if (window->editMode() && parent && parent->childrenIDs.empty()) {
    window->addButtonShown = true;
  }
}

void ProcedureGuideCardEditing::DeleteKeepChildren(ProcedureGuideCardElementView& view) {
  const CardPtr card = view.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  if (std::dynamic_pointer_cast<GuideCardElementData>(parent) == nullptr) {
    Delete(view);
    return;
  }
  for (const auto& child : card->children())
    parent->AddChild(*child);
  card->childrenIDs.clear();
  card->ClearChildAssessables();
  Delete(view);
}

DialogPrompt* ProcedureGuideCardEditing::EditChildAnswers(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  DialogPrompt::Fields fields;
  std::vector<std::weak_ptr<GuideCardElementData>> kids;
  for (const auto& child : view.data->children()) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(child);
    if (card == nullptr) continue;
    const std::string answer = card->HasPropertyData("answer") ? card->answer() : std::string();
    fields.push_back(
        std::make_shared<DialogPromptTextField>("Answer", engine::Delegate<std::string>{}, answer));
    kids.push_back(card);
  }
  if (fields.empty()) return nullptr;
  const CardHandle self = HandleOf(view);
  return DialogManager::ShowPrompt(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([self, kids](DialogPrompt::Answers answers) {
        for (size_t i = 0; i < answers.size() && i < kids.size(); ++i) {
          const std::string text = Text(answers[i]);
          if (auto kid = kids[i].lock(); kid && !text.empty()) kid->answer(text);
        }
        Refresh(self.view());
      }),
      "Save", "Edit Answers (Children)", FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

void ProcedureGuideCardEditing::PasteTo(ProcedureGuideCardElementView& view) {
  auto copied = UIDataCopier::primaryCopied();
  if (view.data == nullptr || copied == nullptr || !UIDataCopier::CanPaste(typeid(*view.data)))
    return;
  view.data->propertyData.clear();
  for (const auto& entry : copied->propertyData) {
    if (entry) view.data->propertyData.push_back(entry->Clone());
  }
  view.SetLabel();
  ProcedureGuideWindowView* window = view.procedureGuideWindow;
  const CardHandle self = HandleOf(view);
  if (window) window->DrawChildren(*view.data);
  if (auto* v = self.view()) {
    v->OnAdminEditMode(window && window->editMode());
    v->SetUpEditorNavigation();
  }
  Refresh(self.view());
}

void ProcedureGuideCardEditing::MoveChild(ProcedureGuideCardElementView& parent,
                                          ProcedureGuideCardElementView& child, int newIndex) {
  if (parent.data == nullptr || child.data == nullptr) return;
  auto& ids = parent.data->childrenIDs;
  const auto at = std::find(ids.begin(), ids.end(), child.data->id);
  if (at == ids.end()) return;
  const std::string id = *at;
  ids.erase(at);
  const int index = std::clamp(newIndex, 0, static_cast<int>(ids.size()));
  ids.insert(ids.begin() + index, id);
  parent.data->ClearChildAssessables();
  Refresh(&parent);
  for (const auto& siblingId : ids) {
    if (auto* sibling = parent.procedureGuideWindow
                            ? parent.procedureGuideWindow->ViewOfId(siblingId)
                            : nullptr)
      sibling->SetUpEditorNavigation();
  }
}

DialogPrompt* ProcedureGuideCardEditing::EditQuestion(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  return DialogManager::ShowPrompt(
      "Question Text", engine::Delegate<std::string>([self](std::string text) {
        auto* v = self.view();
        if (v == nullptr || text.empty()) return;
        v->data->question(text);
        v->SetLabel();
        v->SetDirty();
      }),
      view.data->question()->data.value_or(""), "Save", "Edit Question",
      FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogAlert* ProcedureGuideCardEditing::ConfirmCut(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  // The card goes to the clipboard with its subtree, then leaves the guide as a deleted
  // card does.
  return DialogManager::ShowAlert(
      "Are you sure you want to cut " + view.data->label() + "?", engine::Delegate<>([self] {
        auto* v = self.view();
        if (v == nullptr) return;
        UIDataCopier::CopyToClipboard(v->data);
        Delete(*v);
      }),
      "Cut", "Cut", FontAwesomeSolidHelper::GetIcon("cut"), {}, "Cancel");
}

bool ProcedureGuideCardEditing::OpenLink(ProcedureGuideCardElementView& view,
                                         const std::string& linkId) {
  if (!view.label) return false;
  const auto found = view.label->linkActions.find(linkId);
  if (found == view.label->linkActions.end()) return false;
  found->second();
  return true;
}

std::vector<GuideEditorEntry> ProcedureGuideCardEditing::EditorOptions(
    ProcedureGuideCardElementView& view) {
  std::vector<GuideEditorEntry> entries;
  if (view.data == nullptr) return entries;
  const CardHandle self = HandleOf(view);
  const bool childOfCard = !view.isTopLevel();
  // The elements' own label and narration prompts, run on the card's hidden element view.
  using BaseOption = std::shared_ptr<OptionData> (*)(UIView&);
  const auto base = [self](BaseOption make) {
    return [self, make] {
      auto* v = self.view();
      if (v == nullptr) return;
      if (auto option = make(v->addOnHost())) option->onOptionSelected();
    };
  };
  entries.push_back(
      {"Edit Label", "PENCIL_ALT", base(&UIViewEditOptions::EditLabelEditorOptionData)});
  entries.push_back(
      {"Edit Audio URL", "AUDIO_DESCRIPTION", base(&UIViewEditOptions::AudioURLEditorOptionData)});
  entries.push_back({"Edit Question", "QUESTION", [self] {
                       if (auto* v = self.view()) EditQuestion(*v);
                     }});
  if (childOfCard) {
    entries.push_back({"Edit Answer", "QUESTION", [self] {
                         auto* v = self.view();
                         if (v == nullptr) return;
                         DialogManager::ShowPrompt(
                             "Answer", engine::Delegate<std::string>([self](std::string text) {
                               auto* again = self.view();
                               if (again == nullptr || text.empty()) return;
                               again->data->answer(text);
                               Refresh(again->parentView());
                             }),
                             v->data->answer(), "Save", "Edit Answer",
                             FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
                       }});
  }
  if (!view.data->childAnswers().empty()) {
    entries.push_back({"Edit Answers (Children)", "QUESTION", [self] {
                         if (auto* v = self.view()) EditChildAnswers(*v);
                       }});
  }
  entries.push_back({"Set As Correct Answer", "CHECK", [self] {
                       auto* v = self.view();
                       if (v && v->procedureGuideWindow && v->procedureGuideWindow->model)
                         v->procedureGuideWindow->model->SetCorrectAnswer(v->data->id);
                     }});
  // The elements' add-on editors, run on the card's hidden element view.
  using Editor = void (*)(WindowElementView&);
  const struct {
    const char* text;
    const char* icon;
    Editor open;
  } addOns[] = {
      {"Set Teleport Location", "MAP_MARKER_ALT", &AddOnEditors::SetTeleportLocationAdminEditor},
      {"Set Tool", "WRENCH", &AddOnEditors::SetToolAdminEditor},
      {"Set Action Object", "PLAY_CIRCLE", &AddOnEditors::SetActionObjectAdminEditor},
      {"Set More Info Text", "INFO", &AddOnEditors::SetHelpTextEditorAdminEditor},
      {"Set External Link", "LINK", &AddOnEditors::SetExternalLinkEditorAdminEditor},
      {"Set Interaction Helper", "QUESTION", &AddOnEditors::SetInteractionHelperEditorAdminEditor},
      {"Set Resource Window Toggle", "WINDOW_MAXIMIZE",
       &AddOnEditors::SetResourceWindowToggleEditorAdminEditor},
  };
  for (const auto& addOn : addOns) {
    entries.push_back({addOn.text, addOn.icon, [self, open = addOn.open] {
                         if (auto* v = self.view()) open(v->addOnHost());
                       }});
  }
  if (auto test = EMSUnitTestEditor::OptionFor(view.data)) {
    entries.push_back({test->text, "EYE_DROPPER", [test] { test->onOptionSelected(); }});
  }
  const bool wait = view.data->GetPropertyData<BoolPropertyData>("waitForAudioToComplete") &&
                    view.data->GetPropertyData<BoolPropertyData>("waitForAudioToComplete")->data;
  entries.push_back({std::string("Wait For Audio To Complete ") + (wait ? "On" : "Off"),
                     wait ? "VOLUME_UP" : "VOLUME_OFF", [self, wait] {
                       if (auto* v = self.view()) v->data->waitForAudioToComplete(!wait);
                     }});
  entries.push_back({"Cut", "CUT", [self] {
                       if (auto* v = self.view()) ConfirmCut(*v);
                     }});
  entries.push_back({"Copy", "CLIPBOARD", [self] {
                       if (auto* v = self.view()) UIDataCopier::CopyToClipboard(v->data);
                     }});
  if (UIDataCopier::CanPaste(typeid(*view.data))) {
    entries.push_back({"Paste", "CLIPBOARD", [self] {
                         if (auto* v = self.view()) PasteTo(*v);
                       }});
  }
  if (childOfCard) {
    entries.push_back({"Duplicate", "CLONE", [self] {
                         if (self.view() == nullptr) return;
                         DialogManager::ShowPrompt(
                             "Answer", engine::Delegate<std::string>([self](std::string text) {
                               auto* copy = self.view();
                               auto* parent = copy ? copy->parentView() : nullptr;
                               if (parent) DuplicateChild(*parent, *copy, text);
                             }),
                             "Add Child Card", "Add Child Card",
                             FontAwesomeSolidHelper::GetIcon("plus"), {}, "Cancel");
                       }});
  }
  entries.push_back({"Delete", "TRASH", [self] {
                       if (auto* v = self.view()) ConfirmDelete(*v);
                     }});
  return entries;
}

}  // namespace Quorvanta::UI::ResourceUI
