/*
 * Carries out the authoring commands on conversation cards, changing the records first and then
 * bringing the drawn chat into line. A menu entry or prompt holds a CardHandle instead of the
 * item, and looks the item up again when the author answers, since the card may be gone by then.
 * Work shared with other guide cards goes through GuideCardCommands, while this code adds what the
 * conversation window needs: drawing new cards, arrow-key targets, the chat list and the reply
 * area. Commands that alter cards end in Refresh, which accepts a null editor.
 */
#include "guides/conversation/ConversationCardEditing.h"

#include <algorithm>
#include <unordered_set>

#include "guides/GuideCardCommands.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationCardItem.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/procedure/GuideModel.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/WindowElementView.h"
#include "ui/dialogs/DialogPrompt.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using CardPtr = ConversationCardEditing::CardPtr;
namespace Commands = GuideCardCommands;

// Looks the item up when a button is pressed: the card may have been deleted meanwhile,
// or the window gone.
struct CardHandle {
  // Neither member is an owning pointer to the item, and the weak record pointer means an open
  // prompt does not keep a deleted card alive.
  engine::Ref<ConversationWindowView> window;
  std::weak_ptr<GuideCardElementData> card;
  ConversationCardItem* item() const {
    auto record = card.lock();
    return window && record ? window->editor().ViewOf(record.get()) : nullptr;
  }
};

CardHandle HandleOf(ConversationCardItem& item) {
  return {engine::Ref<ConversationWindowView>(item.editor ? item.editor->window : nullptr),
          item.data};
}

// The replies changed: the reply area and the chat follow.
void Refresh(ConversationEditor* editor) {
  if (editor == nullptr || editor->window == nullptr) return;
  editor->window->RefreshReplyArea();
  // Labels are rewritten before the layout because an item's EditHeight measures the text its
  // label holds at that moment.
  for (auto* item : editor->views())
    item->SetLabel(editor->editMode());
  editor->window->SetDirty();
  editor->Layout();
}

// A prompt's answer: its text, when not empty, goes to the card through `store`.
template <class Store>
std::function<void(std::string)> SaveText(const CardHandle& self, Store store) {
  // The returned function owns copies of the handle and of `store`, so it can run long after the
  // command that opened the prompt has returned. An empty answer leaves the card's old text in
  // place.
  return [self, store](std::string text) {
    auto* it = self.item();
    if (it == nullptr || text.empty()) return;
    store(*it->data, text);
    Refresh(it->editor);
  };
}

}  // namespace

CardPtr ConversationCardEditing::NewCard(const UIData& owner) {
  return Commands::NewCard<ConversationCardElementData>(owner);
}

std::string ConversationCardEditing::HeaderText(const UIData& card) {
  return UIViewEditOptions::HeaderLabel(card.label()) +
         "\n<size=11>Conversation Card Element</size>";
}

DialogPrompt* ConversationCardEditing::EditQuestion(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  return Commands::EditQuestion(
      *item.data, SaveText(HandleOf(item), [](auto& card, auto& text) { card.question(text); }));
}

DialogPrompt* ConversationCardEditing::EditAnswer(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  return Commands::EditAnswer(
      *item.data, SaveText(HandleOf(item), [](auto& card, auto& text) { card.answer(text); }));
}

DialogPrompt* ConversationCardEditing::EditChildAnswers(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  // The shared command is given no store function here, just a callback that redraws once the
  // answers have changed.
  return Commands::EditChildAnswers(*item.data, [self] {
    if (auto* it = self.item()) Refresh(it->editor);
  });
}

bool ConversationCardEditing::OpenLink(ConversationCardItem& item, const std::string& linkId) {
  return Commands::OpenLink(item.label(), linkId);
}

DialogPrompt* ConversationCardEditing::Duplicate(ConversationCardItem& item) {
  const CardHandle self = HandleOf(item);
  return Commands::AskDuplicateAnswer([self](std::string text) {
    auto* copy = self.item();
    // The parent is looked up from the copied card when the answer arrives. A top-level card has
    // no parent card, so nothing is duplicated for it.
    auto* parent = copy ? copy->parentView() : nullptr;
    if (parent) DuplicateChild(*parent, *copy, text);
  });
}

CardPtr ConversationCardEditing::DuplicateChild(ConversationCardItem& parent,
                                                ConversationCardItem& toCopy,
                                                const std::string& answer) {
  if (parent.data == nullptr || toCopy.data == nullptr || answer.empty()) return nullptr;
  ConversationEditor* editor = parent.editor;
  // The records are held by shared pointers of their own, so the steps below do not depend on the
  // two items.
  const CardPtr parentCard = parent.data;
  const UIDataPtr copied = toCopy.data;
  CardPtr card = NewCard(*parentCard);
  if (card == nullptr) return nullptr;
  // The new card joins its parent before it is initialised and drawn, and its entries are filled
  // in last. The item is therefore first drawn without the copied text, which the Refresh at the
  // end puts on its label.
  parentCard->AddChild(*card);
  card->Initialize();
  if (editor) editor->DrawCard(card);
  // The copy takes the card's entries, not its children.
  Commands::FillDuplicate(*card, copied, answer);
  if (editor) {
    if (auto* item = editor->ViewOf(card.get())) item->SetUpEditorNavigation();
    // A new last child changes its siblings' neighbours too, so the arrow-key targets are set
    // again for each sibling that is drawn.
    for (const auto& siblingId : parentCard->childrenIDs) {
      if (auto* sibling = editor->ViewOfId(siblingId)) sibling->SetUpEditorNavigation();
    }
  }
  Refresh(editor);
  return card;
}

DialogAlert* ConversationCardEditing::ConfirmDelete(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  // Keeping the children needs a parent card to receive them. A reply card with two children gets
  // that choice; a top-level card with two children, or a card with none, does not.
  return Commands::ConfirmDelete(
      *item.data, !item.data->childrenIDs.empty() && !item.isTopLevel(),
      [self] {
        if (auto* it = self.item()) Delete(*it);
      },
      [self] {
        if (auto* it = self.item()) DeleteKeepChildren(*it);
      });
}

DialogAlert* ConversationCardEditing::ConfirmCut(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  // The card goes to the clipboard with its subtree, then leaves as a deleted card does.
  return Commands::ConfirmCut(*item.data, [self] {
    auto* it = self.item();
    if (it == nullptr) return;
    // Copying comes first because Delete takes the subtree apart and destroys `it`.
    UIDataCopier::CopyToClipboard(it->data);
    Delete(*it);
  });
}

void ConversationCardEditing::Delete(ConversationCardItem& item) {
  // Everything needed from `item` is read into locals here, since destroying the view below ends
  // its life. Whether the card is top level must also be asked now, while it still hangs under its
  // parent.
  ConversationEditor* editor = item.editor;
  const CardPtr card = item.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  const bool topLevel = item.isTopLevel();
  // The subtree is collected before the card leaves its parent. `gone` keeps the records alive to
  // the end of the function, so the raw pointers in `doomed` stay valid for the chat clean-up.
  const std::vector<UIDataPtr> gone = Commands::Subtree(card);
  std::unordered_set<const UIData*> doomed;
  for (const auto& record : gone)
    doomed.insert(record.get());
  // `item` is destroyed here.
  if (editor) editor->DestroyView(*card);
  if (parent) parent->DeleteChild(*card);
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    Commands::RemoveRecords(*loader, gone, card->id);
    // A target entry naming a card that is gone goes with the card.
    GuideModel& model = ConversationModel::Get();
    const UIDataPtr running = model.state().window;
    // The running window supplies the id under which the target is looked up; with no guide
    // running, the deleted card's parent supplies it.
    const std::string windowId = running ? running->id : (parent ? parent->id : std::string());
    Commands::DropDanglingTarget(*loader, windowId, gone);
    // The path ends at the target card, so testing its last id is enough to see whether the target
    // went. With the path a, b, c, deleting b with its child c clears the whole path.
    auto& path = model.state().correctAnswerPath;
    if (!path.empty() && std::any_of(gone.begin(), gone.end(),
                                     [&path](const UIDataPtr& r) { return r->id == path.back(); }))
      path.clear();
  }
  if (editor == nullptr || editor->window == nullptr) return;
  // The chat holds records of its own, so the deleted ones must be taken out before Refresh lays
  // it out again.
  std::erase_if(editor->window->chat,
                [&doomed](const UIDataPtr& record) { return doomed.count(record.get()) > 0; });
  // The first-card button returns when the last top-level card goes, as there is then no card left
  // to work from.
  if (topLevel && editor->editMode() && parent && parent->childrenIDs.empty())
    editor->ShowAddButton(true);
  Refresh(editor);
}

void ConversationCardEditing::DeleteKeepChildren(ConversationCardItem& item) {
  if (item.data == nullptr) return;
  // The children must move first: Delete removes whatever is still under the card, so after this
  // step it finds the card alone.
  Commands::HandChildrenToParent(*item.data);
  Delete(item);
}

void ConversationCardEditing::PasteTo(ConversationCardItem& item) {
  // The dynamic type of the target record decides whether the clipboard's content fits; an empty
  // clipboard or an unsuitable kind leaves the card untouched.
  auto copied = UIDataCopier::primaryCopied();
  if (item.data == nullptr || copied == nullptr || !UIDataCopier::CanPaste(typeid(*item.data)))
    return;
  Commands::CopyEntries(*copied, *item.data);
  ConversationEditor* editor = item.editor;
  const CardPtr card = item.data;
  if (editor) {
    // Every descendant is drawn, with the arrow-key targets between them.
    for (const auto& record : Commands::Subtree(card))
      editor->DrawChildren(*record);
    if (auto* again = editor->ViewOf(card.get())) again->SetUpEditorNavigation();
  }
  Refresh(editor);
}

void ConversationCardEditing::MoveChild(ConversationCardItem& parent, ConversationCardItem& child,
                                        int newIndex) {
  if (parent.data == nullptr || child.data == nullptr) return;
  // A move that the shared command reports as not done ends here, without new arrow-key targets or
  // a redraw.
  if (!Commands::MoveChild(*parent.data, child.data->id, newIndex)) return;
  ConversationEditor* editor = parent.editor;
  if (editor) {
    for (const auto& siblingId : parent.data->childrenIDs) {
      if (auto* sibling = editor->ViewOfId(siblingId)) sibling->SetUpEditorNavigation();
    }
  }
  Refresh(editor);
}

std::vector<GuideEditorEntry> ConversationCardEditing::EditorOptions(ConversationCardItem& item) {
  std::vector<GuideEditorEntry> entries;
  if (item.data == nullptr) return entries;
  const CardHandle self = HandleOf(item);
  const bool childOfCard = !item.isTopLevel();
  // The header entry has no action; it names the card the menu belongs to.
  entries.push_back({HeaderText(*item.data), "", nullptr});
  // Commands wrapped by `on` reach their card through this lookup when chosen, so the menu may
  // stay open while cards are redrawn or deleted.
  const auto find = [self] { return self.item(); };
  const auto on = [find](auto command) { return Commands::On(find, command); };
  Commands::CardMenu menu = Commands::MenuOf(find);
  menu.editQuestion = on(&EditQuestion);
  // A top-level card answers no other card and has no parent card to take a copy, so its "Edit
  // Answer" and "Duplicate" commands stay unset.
  if (childOfCard) menu.editAnswer = on(&EditAnswer);
  menu.editChildAnswers = on(&EditChildAnswers);
  menu.setCorrect = [self] {
    auto* it = self.item();
    if (it == nullptr || it->editor == nullptr) return;
    it->editor->model().SetCorrectAnswer(it->data->id);
    Refresh(it->editor);
  };
  menu.cut = on(&ConfirmCut);
  menu.paste = on(&PasteTo);
  if (childOfCard) menu.duplicate = on(&Duplicate);
  menu.remove = on(&ConfirmDelete);
  Commands::AppendMenu(entries, item.data, menu);
  return entries;
}

}  // namespace Quorvanta::UI::ResourceUI
