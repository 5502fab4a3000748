#pragma once

#include "guides/GuideCardCommands.h"

namespace Quorvanta::UI::ResourceUI {

class ConversationCardItem;

// The authors' commands on the drawn cards of a conversation: the card's edit menu and
// its prompts, duplicating a card beside itself, deleting with or without its children,
// pasting onto a card and moving a child. Conversation cards have no tree lines: new
// cards come only from the window's first-card command and from "Duplicate". Edits change
// the records in memory until the UI data and the answer key are saved.
class ConversationCardEditing {
 public:
  using CardPtr = GuideCardCommands::CardPtr;

  // A new empty conversation card in the scene's records and in the document of `owner`.
  static CardPtr NewCard(const UIData& owner);

  // The card's edit menu, entries in order.
  static std::vector<GuideEditorEntry> EditorOptions(ConversationCardItem& item);
  // The menu's header: the card's label and, small, "Conversation Card Element".
  static std::string HeaderText(const UIData& card);

  static DialogPrompt* EditQuestion(ConversationCardItem& item);
  static DialogPrompt* EditAnswer(ConversationCardItem& item);
  // One "Answer" field per child card, each prefilled with its answer.
  static DialogPrompt* EditChildAnswers(ConversationCardItem& item);
  // Runs the action of a link of the card's label ("Link-Q" opens "Edit Question", the
  // others what the input labels' links open); false for a link it has none for.
  static bool OpenLink(ConversationCardItem& item, const std::string& linkId);

  // The "Answer" prompt of "Duplicate"; its text goes to DuplicateChild on the parent.
  static DialogPrompt* Duplicate(ConversationCardItem& item);
  // A copy of `toCopy` (its entries, no children) as the last child of `parent`, answering
  // `answer`, drawn at once; `toCopy` is left in the clipboard.
  static CardPtr DuplicateChild(ConversationCardItem& parent, ConversationCardItem& toCopy,
                                const std::string& answer);
  // The "Delete" alert: with children under a parent card it offers "Delete (keep
  // children)" beside "Delete" and "Cancel".
  static DialogAlert* ConfirmDelete(ConversationCardItem& item);
  // "Cut": asks first, then copies the card with its subtree and deletes it.
  static DialogAlert* ConfirmCut(ConversationCardItem& item);
  // The card and its subtree leave the conversation, the scene's records and the answer key.
  static void Delete(ConversationCardItem& item);
  // The card's children move, in order, to the end of its parent's; then the card goes.
  static void DeleteKeepChildren(ConversationCardItem& item);
  // The card takes the clipboard card's entries; its pasted descendants are drawn.
  static void PasteTo(ConversationCardItem& item);
  // Moves a child card to `newIndex` among its siblings (clamped): the order of replies.
  static void MoveChild(ConversationCardItem& parent, ConversationCardItem& child, int newIndex);
};

}  // namespace Quorvanta::UI::ResourceUI
