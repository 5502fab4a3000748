/*
 * Carries out the authors' edits on the card tree. Adding, pasting, duplicating and deleting
 * change the records, then refresh the parent card: its answer buttons, its tree lines and the
 * window's layout. Prompts, alerts and "+" buttons answer later, so their callbacks hold a handle
 * and look the view up again instead of keeping a reference to it. The same lookup is made inside
 * a command once the children have been drawn again. Dialogs and record work that need no tree
 * view are handed to GuideCardCommands.
 */
#include "guides/procedure/ProcedureGuideCardEditing.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "guides/GuideCardCommands.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/WindowElementView.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using CardPtr = ProcedureGuideCardEditing::CardPtr;
namespace Commands = GuideCardCommands;

// A prompt's answer is a variant; one that holds no string becomes an empty text, which
// AddNewCardResponse then refuses.
std::string Text(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string();
}

// Looks the view up when a button is pressed: the card may have been redrawn or deleted.
struct CardHandle {
  // The window is a plain pointer and must outlive the callbacks that hold the handle. The card is
  // held weakly, so an open dialog does not keep a deleted card's record alive.
  ProcedureGuideWindowView* window = nullptr;
  std::weak_ptr<GuideCardElementData> card;
  ProcedureGuideCardElementView* view() const {
    // The lock keeps the record alive during the lookup. The result is null when the window is
    // null, the record is gone or the card has no view, so callers test it before use.
    auto record = card.lock();
    return window && record ? window->ViewOf(record.get()) : nullptr;
  }
};

CardHandle HandleOf(ProcedureGuideCardElementView& view) {
  return {view.procedureGuideWindow, view.data};
}

// Takes null so that the result of a lookup can be passed straight in. The buttons are rebuilt
// because their texts are the children's answers. The layout is marked through the window, since
// the card's own SetDirty does nothing for a card that is not shown.
void Refresh(ProcedureGuideCardElementView* view) {
  if (view == nullptr) return;
  view->AddAnswerButtons();
  ProcedureGuideCardEditing::DrawTreeLines(*view);
  if (view->procedureGuideWindow) view->procedureGuideWindow->SetDirty();
}

}  // namespace

CardPtr ProcedureGuideCardEditing::NewCard(const UIData& owner) {
  return Commands::NewCard<ProcedureGuideCardElementData>(owner);
}

void ProcedureGuideCardEditing::DrawTreeLines(ProcedureGuideCardElementView& top) {
  ProcedureGuideWindowView* window = top.procedureGuideWindow;
  if (window == nullptr) return;
  // The walk uses its own stack, so a long chain of cards does not deepen the call stack. `seen`
  // handles each view once, which also ends the walk if the child ids ever form a loop.
  std::vector<ProcedureGuideCardElementView*> stack{&top};
  std::unordered_set<ProcedureGuideCardElementView*> seen;
  while (!stack.empty()) {
    ProcedureGuideCardElementView* view = stack.back();
    stack.pop_back();
    if (view == nullptr || view->data == nullptr || !seen.insert(view).second) continue;
    const CardHandle self = HandleOf(*view);

    // The line is created and started once, then kept. Initialize and the button wiring below run
    // at every call, so a refresh adapts an existing line to the card's present children.
    if (!view->addChildBranch) {
      view->addChildBranch = std::make_unique<ProcedureGuideTreeLine>();
      view->addChildBranch->Start(&window->formatter());
    }
    view->addChildBranch->Initialize(view);
    // Three cases. Without children the button adds the first one; with children of which none
    // shows, the same button draws them; otherwise the button at the other end adds one more. With
    // two undrawn children, the first click draws both and the next one opens the prompt.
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
        // The children need views before lines can lead to them, so they are drawn first. Drawing
        // the lines again then moves this card from the second case to the third.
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

    // A top-level card's parent is not a card: the cast gives null and no line is drawn upwards.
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
      // Only the first child's line offers to insert a level. The new card takes over all the
      // siblings, so one button for each parent is enough.
      if (!siblings.empty() && siblings.front() == view->data->id) {
        view->parentChildBranch->SetAddChildToParentButton([up] {
          auto* p = up.view();
          if (p == nullptr) return;
          auto record = up.card.lock();
          // The card is appended first, then InsertLevel moves the others below it. With children
          // A and B, adding N gives A, B, N and finally N alone, with A and B under it.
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
        // The position is worked out at the click, so moves made since the line was drawn count.
        // For B in A, B, C the index is 1: adding N gives A, N, B, C, and InsertAbove then leaves
        // A, N, C with B under N. A child no longer listed gives the list's size.
        const int index =
            static_cast<int>(std::find(ids.begin(), ids.end(), child->id) - ids.begin());
        AddChildCard(
            *p, [record, child](const CardPtr& added) { InsertAbove(record, child, added); },
            index);
      });
    }
    // Children without a view are passed over; they get their lines when a later call finds them
    // drawn.
    for (const auto& childId : view->data->childrenIDs) {
      if (auto* child = window->ViewOfId(childId)) stack.push_back(child);
    }
  }
}

DialogPrompt* ProcedureGuideCardEditing::AddChildCard(ProcedureGuideCardElementView& view,
                                                      OnCard onFinished, int index) {
  const CardHandle self = HandleOf(view);
  // The order of the fields is a contract with AddNewCardResponse, which reads the answers by
  // position: 0 is the answer, 1 the summary, 2 the question.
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
          // A child's answer is its choice's text on the parent, so a copied card without one
          // leads to a second prompt. A card that has one is pasted with an empty `newAnswer`,
          // which keeps its own.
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
  // The three texts are tested before a record is made, so a refused prompt leaves no empty card
  // behind.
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
  // The handle is taken before the children are drawn. From then on the parent is reached by
  // lookup, because drawing may have replaced its view.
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
  // The paste returns only the top card, so the subtree is walked to give each record, not just
  // the first, the same parentResourceData as the card it now hangs under.
  for (const auto& record : Commands::Subtree(pasted))
    record->parentResourceData = view.data->parentResourceData;
  pasted->Initialize();
  // The depth follows the new parent: under a card with step number 2 the pasted card gets 3,
  // whatever it had where it was copied.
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
    // The new card is itself among the parent's children by now; without this test it would be
    // made its own child.
    if (child == inserted) continue;
    parent->DeleteChild(*child);
    inserted->AddChild(*child);
  }
  // No view is passed in, so the window comes from its singleton. Both cards are refreshed because
  // the choices of both have changed.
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
  // The copy becomes one more choice of the parent, so an empty answer is refused before a record
  // is made.
  if (parent.data == nullptr || toCopy.data == nullptr || answer.empty()) return nullptr;
  const CardHandle self = HandleOf(parent);
  CardPtr card = NewCard(*parent.data);
  if (card == nullptr) return nullptr;
  parent.data->AddChild(*card);
  card->Initialize();
  if (parent.procedureGuideWindow) parent.procedureGuideWindow->DrawCard(card);
  // The copy takes the card's entries, not its children.
  Commands::FillDuplicate(*card, toCopy.data, answer);
  // DrawCard ran before the entries were copied in, so the copy's label still shows the empty card
  // and has to be set again.
  auto* parentView = self.view();
  if (parentView && parentView->procedureGuideWindow) {
    if (auto* copyView = parentView->procedureGuideWindow->ViewOf(card.get())) copyView->SetLabel();
  }
  Refresh(parentView);
  return card;
}

DialogAlert* ProcedureGuideCardEditing::ConfirmDelete(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  // Keeping the children needs a parent card that can take them. A top-level card, or a card
  // without children, therefore gets only the plain delete.
  return Commands::ConfirmDelete(
      *view.data, !view.data->childrenIDs.empty() && !view.isTopLevel(),
      [self] {
        if (auto* v = self.view()) Delete(*v);
      },
      [self] {
        if (auto* v = self.view()) DeleteKeepChildren(*v);
      });
}

void ProcedureGuideCardEditing::Delete(ProcedureGuideCardElementView& view) {
  // What is needed from `view` is read before DestroyView ends it, and `card` keeps the record
  // alive until the end. The subtree and the parent are also gathered now, while the links between
  // the records still exist.
  ProcedureGuideWindowView* window = view.procedureGuideWindow;
  const CardPtr card = view.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  const auto parentCard = std::dynamic_pointer_cast<GuideCardElementData>(parent);
  const std::vector<UIDataPtr> gone = Commands::Subtree(card);
  // `view` is destroyed here.
  if (window) window->DestroyView(*card);
  if (parent) parent->DeleteChild(*card);
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader) {
    Commands::RemoveRecords(*loader, gone, card->id);
    // A target entry naming a card that is gone goes with the card, and with it the path.
    GuideModel* model = window ? window->model : nullptr;
    if (model && model->state().window &&
        Commands::DropDanglingTarget(*loader, model->state().window->id, gone))
      model->state().correctAnswerPath.clear();
  }
  if (window == nullptr) return;
  if (parentCard) {
    // The parent has one choice fewer. Removing the first of three children, for example, turns
    // its dropdown back into two buttons.
    Refresh(window->ViewOf(parentCard.get()));
  } else if (window->editMode() && parent && parent->childrenIDs.empty()) {
    window->addButtonShown = true;
  }
}

void ProcedureGuideCardEditing::DeleteKeepChildren(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return;
  // This has to come before Delete, which removes the whole subtree: children still attached at
  // that point would go with the card.
  Commands::HandChildrenToParent(*view.data);
  Delete(view);
}

DialogPrompt* ProcedureGuideCardEditing::EditChildAnswers(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  return Commands::EditChildAnswers(*view.data, [self] { Refresh(self.view()); });
}

void ProcedureGuideCardEditing::PasteTo(ProcedureGuideCardElementView& view) {
  auto copied = UIDataCopier::primaryCopied();
  if (view.data == nullptr || copied == nullptr || !UIDataCopier::CanPaste(typeid(*view.data)))
    return;
  Commands::CopyEntries(*copied, *view.data);
  view.SetLabel();
  ProcedureGuideWindowView* window = view.procedureGuideWindow;
  // `view` is not used after the children are drawn. Edit mode, navigation and the refresh go to
  // whatever view the card has by then, if it has one.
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
  // False means that the order was not changed, so nothing is redrawn.
  if (!Commands::MoveChild(*parent.data, child.data->id, newIndex)) return;
  Refresh(&parent);
  // Navigation links a card to its neighbours, so one move can affect several siblings; all that
  // are drawn are linked again.
  for (const auto& siblingId : parent.data->childrenIDs) {
    if (auto* sibling = parent.procedureGuideWindow
                            ? parent.procedureGuideWindow->ViewOfId(siblingId)
                            : nullptr)
      sibling->SetUpEditorNavigation();
  }
}

DialogPrompt* ProcedureGuideCardEditing::EditQuestion(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  return Commands::EditQuestion(*view.data, [self](std::string text) {
    auto* v = self.view();
    // An empty text leaves the stored question as it was.
    if (v == nullptr || text.empty()) return;
    v->data->question(text);
    v->SetLabel();
    v->SetDirty();
  });
}

DialogAlert* ProcedureGuideCardEditing::ConfirmCut(ProcedureGuideCardElementView& view) {
  if (view.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(view);
  // The card goes to the clipboard with its subtree, then leaves the guide as a deleted
  // card does.
  return Commands::ConfirmCut(*view.data, [self] {
    auto* v = self.view();
    if (v == nullptr) return;
    // The copy must be made first: Delete takes the records out of the scene and destroys the
    // view.
    UIDataCopier::CopyToClipboard(v->data);
    Delete(*v);
  });
}

bool ProcedureGuideCardEditing::OpenLink(ProcedureGuideCardElementView& view,
                                         const std::string& linkId) {
  return Commands::OpenLink(view.label.get(), linkId);
}

std::vector<GuideEditorEntry> ProcedureGuideCardEditing::EditorOptions(
    ProcedureGuideCardElementView& view) {
  std::vector<GuideEditorEntry> entries;
  if (view.data == nullptr) return entries;
  const CardHandle self = HandleOf(view);
  const bool childOfCard = !view.isTopLevel();
  // The menu's commands are built on this lookup and not on `view`, as the card may be redrawn or
  // deleted while the menu is open.
  const auto find = [self] { return self.view(); };
  const auto on = [find](auto command) { return Commands::On(find, command); };
  Commands::CardMenu menu = Commands::MenuOf(find);
  menu.editQuestion = on(&EditQuestion);
  // An answer is a choice of the parent card. A top-level card has no such parent, so it gets
  // neither the answer entry nor, below, the duplicate entry.
  if (childOfCard) {
    menu.editAnswer = on([self](ProcedureGuideCardElementView& v) {
      Commands::EditAnswer(*v.data, [self](std::string text) {
        auto* again = self.view();
        if (again == nullptr || text.empty()) return;
        again->data->answer(text);
        // The answer is displayed on the parent's button, so it is the parent that is refreshed,
        // not the edited card.
        Refresh(again->parentView());
      });
    });
  }
  menu.editChildAnswers = on(&EditChildAnswers);
  menu.setCorrect = [self] {
    auto* v = self.view();
    if (v && v->procedureGuideWindow && v->procedureGuideWindow->model)
      v->procedureGuideWindow->model->SetCorrectAnswer(v->data->id);
  };
  menu.cut = on(&ConfirmCut);
  menu.paste = on(&PasteTo);
  if (childOfCard) {
    menu.duplicate = on([self](ProcedureGuideCardElementView&) {
      Commands::AskDuplicateAnswer([self](std::string text) {
        auto* copy = self.view();
        // The parent is looked up when the prompt is answered, since the card may have been moved
        // under another one in the meantime.
        auto* parent = copy ? copy->parentView() : nullptr;
        if (parent) DuplicateChild(*parent, *copy, text);
      });
    });
  }
  menu.remove = on(&ConfirmDelete);
  Commands::AppendMenu(entries, view.data, menu);
  return entries;
}

}  // namespace Quorvanta::UI::ResourceUI
