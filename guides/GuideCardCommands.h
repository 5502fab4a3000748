#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guides/procedure/GuideCardElementData.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class EditorCardSelectable;
class Label;
class UIRootLoader;
class WindowElementView;
struct GuideEditorEntry;

// The card commands the guide's tree editor and the conversation editor share: the
// prompts and alerts of a card's edit menu, the record edits behind them and the menu's
// common entries. Each editor finds its drawn card again and redraws it itself.
namespace GuideCardCommands {

using CardPtr = std::shared_ptr<GuideCardElementData>;
using Command = std::function<void()>;

// The subtree of `top`, `top` first, each record once.
std::vector<UIDataPtr> Subtree(const UIDataPtr& top);
// `to` takes copies of the entries of `from` (label, question, add-ons, flags).
void CopyEntries(const UIData& from, UIData& to);

// Puts `card` in the scene's records and in the document of `owner`; false without a loader.
bool AddToScene(const UIDataPtr& card, const UIData& owner);
// A new empty card of type `Data`, in the scene's records and in the document of `owner`;
// null without a loader.
template <class Data>
CardPtr NewCard(const UIData& owner);
// `card`, a new duplicate of `toCopy`, takes its entries (label, question, add-ons, flags)
// through the clipboard, where `toCopy` stays, and answers `answer`.
void FillDuplicate(GuideCardElementData& card, const UIDataPtr& toCopy, const std::string& answer);

// The scene's records lose `gone`; the answer key loses the card `cardId`.
void RemoveRecords(UIRootLoader& loader, const std::vector<UIDataPtr>& gone,
                   const std::string& cardId);
// A target entry of window `windowId` naming a record of `gone` would keep the window
// from finding its target another way at the next load: it goes. True when it went.
bool DropDanglingTarget(UIRootLoader& loader, const std::string& windowId,
                        const std::vector<UIDataPtr>& gone);
// The children of `card` move, in order, to the end of its parent's. False, with nothing
// moved, when the parent is not a card.
bool HandChildrenToParent(GuideCardElementData& card);
// Moves child `childId` of `parent` to `newIndex` among its siblings (clamped). False
// when it is not a child of `parent`.
bool MoveChild(GuideCardElementData& parent, const std::string& childId, int newIndex);
// Runs the action of link `linkId` of `label`; false when it has none.
bool OpenLink(Label* label, const std::string& linkId);
// Arrow-key targets of a drawn card: up to its parent (and the first child down from
// it), left and right to its siblings, clamped at the ends.
void SetUpSiblingNavigation(EditorCardSelectable& self, EditorCardSelectable& up,
                            const std::vector<std::string>& siblings, const std::string& id,
                            const std::function<EditorCardSelectable*(const std::string&)>& of);

// The "Edit Question" prompt, prefilled with the stored question.
DialogPrompt* EditQuestion(const GuideCardElementData& card,
                           std::function<void(std::string)> onSaved);
// The "Edit Answer" prompt, prefilled with the stored answer.
DialogPrompt* EditAnswer(const GuideCardElementData& card,
                         std::function<void(std::string)> onSaved);
// One "Answer" field per child card, each prefilled with its answer; the non-empty
// answers are stored, then `onSaved` runs. Null when the card has no child cards.
DialogPrompt* EditChildAnswers(const GuideCardElementData& card, Command onSaved);
// The "Answer" prompt of "Duplicate".
DialogPrompt* AskDuplicateAnswer(std::function<void(std::string)> onAnswer);
// The "Delete" alert; with `offerKeep` it offers "Delete (keep children)" beside
// "Delete" and "Cancel".
DialogAlert* ConfirmDelete(const GuideCardElementData& card, bool offerKeep, Command remove,
                           Command keepChildren);
// The "Cut" alert.
DialogAlert* ConfirmCut(const GuideCardElementData& card, Command cut);

// What the shared menu entries run. `host` and `card` find the drawn card's hidden element
// view and record again, null once it is gone; an empty command leaves its entry out.
struct CardMenu {
  std::function<WindowElementView*()> host;
  std::function<CardPtr()> card;
  Command editQuestion, editAnswer, editChildAnswers, setCorrect;
  Command cut, paste, duplicate, remove;
};
// The card's edit menu after its header: label and narration, question and answers, the
// correct answer, the add-on editors, the unit test, the audio wait flag, the clipboard,
// "Duplicate" and "Delete".
void AppendMenu(std::vector<GuideEditorEntry>& entries, const CardPtr& card, const CardMenu& menu);
// The menu entry that edits a card's electrical unit test, installed by the diagram
// authoring; the menu leaves the entry out while none is installed or it gives null.
std::function<std::shared_ptr<OptionData>(const std::shared_ptr<UIData>&)>& CardTestOption();

// A command running `command` on the drawn card `find` finds, when there is one.
template <class Find, class Run>
Command On(Find find, Run command) {
  return [find, command] {
    if (auto* view = find()) command(*view);
  };
}

// A menu whose hidden element view and record are those of the drawn card `find` finds.
template <class Find>
CardMenu MenuOf(Find find) {
  CardMenu menu;
  menu.host = [find]() -> WindowElementView* {
    auto* view = find();
    return view ? &view->addOnHost() : nullptr;
  };
  menu.card = [find]() -> CardPtr {
    auto* view = find();
    return view ? view->data : nullptr;
  };
  return menu;
}

template <class Data>
CardPtr NewCard(const UIData& owner) {
  auto card = std::make_shared<Data>();
  if (!AddToScene(card, owner)) return nullptr;
  return card;
}

}  // namespace GuideCardCommands

}  // namespace Quorvanta::UI::ResourceUI
