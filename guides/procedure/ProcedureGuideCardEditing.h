#pragma once

#include <functional>

#include "guides/GuideCardCommands.h"

namespace Quorvanta::UI::ResourceUI {

class ProcedureGuideCardElementView;

// The authors' commands on guide cards in the tree editor: adding a child (typed in or
// pasted), inserting a card above a child or a level under a card, duplicating, deleting
// with or without the card's children, editing the question, and the lines' "+" buttons.
// Edits change the records in memory until the UI data and the answer key are saved.
class ProcedureGuideCardEditing {
 public:
  using CardPtr = GuideCardCommands::CardPtr;
  using OnCard = std::function<void(const CardPtr&)>;

  // A new empty card of the guide, in the scene's records and in the document of `owner`.
  static CardPtr NewCard(const UIData& owner);

  // Creates and wires the lines of the card and of its drawn subtree.
  static void DrawTreeLines(ProcedureGuideCardElementView& view);

  // The "Add Child Card" prompt ("Answer", "Summary Text", "Question Text"; with "Paste From
  // Clipboard" while the clipboard holds a guide card). `index` -1 appends.
  static DialogPrompt* AddChildCard(ProcedureGuideCardElementView& view, OnCard onFinished,
                                    int index);
  // The prompt's answer: a child card at `index` with the answer, summary and question.
  static CardPtr AddNewCardResponse(ProcedureGuideCardElementView& view,
                                    const std::vector<std::string>& responses, int index);
  // The clipboard's card with its subtree as the last child; `newAnswer` replaces its
  // answer when not empty.
  static CardPtr PasteNewCard(ProcedureGuideCardElementView& view, const std::string& newAnswer);
  // The new card `inserted` (a child of `parent`) takes all of the parent's other children.
  static void InsertLevel(const UIDataPtr& parent, const CardPtr& inserted);
  // `child` moves under `inserted`, which took its place among the parent's children.
  static void InsertAbove(const UIDataPtr& parent, const UIDataPtr& child, const CardPtr& inserted);

  // A copy of `toCopy` (its entries, no children) as the last child of `parent`, answering
  // `answer`; `toCopy` is left in the clipboard.
  static CardPtr DuplicateChild(ProcedureGuideCardElementView& parent,
                                ProcedureGuideCardElementView& toCopy, const std::string& answer);
  // The "Delete" alert: with children under a parent card it offers "Delete (keep
  // children)" beside "Delete" and "Cancel".
  static DialogAlert* ConfirmDelete(ProcedureGuideCardElementView& view);
  // "Cut": asks first, then copies the card with its subtree and deletes it.
  static DialogAlert* ConfirmCut(ProcedureGuideCardElementView& view);
  // The card and its subtree leave the tree, the scene's records and the answer key.
  static void Delete(ProcedureGuideCardElementView& view);
  // The card's children move, in order, to the end of its parent's; then the card goes.
  static void DeleteKeepChildren(ProcedureGuideCardElementView& view);

  // One "Answer" field per child card, each prefilled with its answer.
  static DialogPrompt* EditChildAnswers(ProcedureGuideCardElementView& view);
  // The card takes the clipboard card's entries; its own children stay.
  static void PasteTo(ProcedureGuideCardElementView& view);
  // Moves a child card to `newIndex` among its siblings (clamped); the order of a card's
  // children is the order of its choices.
  static void MoveChild(ProcedureGuideCardElementView& parent, ProcedureGuideCardElementView& child,
                        int newIndex);
  // The "Edit Question" prompt, prefilled with the stored question.
  static DialogPrompt* EditQuestion(ProcedureGuideCardElementView& view);
  // Runs the action of link `linkId` of the card's label, as a click on it while authoring
  // does; false when the label has none.
  static bool OpenLink(ProcedureGuideCardElementView& view, const std::string& linkId);
  // The card's edit menu.
  static std::vector<GuideEditorEntry> EditorOptions(ProcedureGuideCardElementView& view);
};

}  // namespace Quorvanta::UI::ResourceUI
