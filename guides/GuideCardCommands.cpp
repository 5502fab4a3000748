/*
 * Edits guide card records in the scene and opens the prompts, alerts and menu entries that lead
 * to such edits. The record functions work on the loader's scene list, the answer key and the
 * cards' child id lists. The prompts and alerts hand their result to the callbacks they are given,
 * except the one for child answers, which also writes to the cards itself. AppendMenu turns the
 * commands of a CardMenu into entries and adds its own, which mostly look up the view or record
 * again when picked. Copying, duplicating and the paste check share UIDataCopier's clipboard.
 */
#include "guides/GuideCardCommands.h"

#include <algorithm>
#include <unordered_set>

#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/elements/editors/AddOnTargetEditors.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI::GuideCardCommands {

namespace {

// An answer that holds something other than a string counts as empty text.
std::string Text(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string();
}

}  // namespace

// Walks depth first on an explicit stack, parents before children. Marking records by address
// stops repeats and loops, and null records are skipped, so a null `top` gives an empty list.
std::vector<UIDataPtr> Subtree(const UIDataPtr& top) {
  std::vector<UIDataPtr> result;
  std::unordered_set<const UIData*> seen;
  std::vector<UIDataPtr> stack{top};
  while (!stack.empty()) {
    UIDataPtr next = stack.back();
    stack.pop_back();
    if (next == nullptr || !seen.insert(next.get()).second) continue;
    result.push_back(next);
    // Pushed in reverse so that the first child is popped first: A with children B and C, where B
    // has child D, comes out as A, B, D, C.
    const auto kids = next->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back(*it);
  }
  return result;
}

// Entries are cloned so that the two records don't share them. `from` and `to` must be different
// records, since clearing the target first would empty the source as well.
void CopyEntries(const UIData& from, UIData& to) {
  to.propertyData.clear();
  for (const auto& entry : from.propertyData) {
    if (entry) to.propertyData.push_back(entry->Clone());
  }
}

// The loader is checked before anything changes, so a failed call leaves the card as it was.
// Listing the card among a parent's children is left to the caller.
bool AddToScene(const UIDataPtr& card, const UIData& owner) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return false;
  card->parentResourceData = owner.parentResourceData;
  loader->sceneData.push_back(card);
  return true;
}

void FillDuplicate(GuideCardElementData& card, const UIDataPtr& toCopy, const std::string& answer) {
  UIDataCopier::CopyToClipboard(toCopy);
  if (auto copied = UIDataCopier::primaryCopied()) CopyEntries(*copied, card);
  // Set after the copy, because CopyEntries clears the card's entries before filling them and
  // would drop an answer stored earlier.
  card.answer(answer);
}

void RemoveRecords(UIRootLoader& loader, const std::vector<UIDataPtr>& gone,
                   const std::string& cardId) {
  // Records are matched by address, not id, and the set lets one sweep of the scene list remove
  // them all. Only `cardId` is passed on to the answer key, not the id of each removed record.
  std::unordered_set<const UIData*> doomed;
  for (const auto& record : gone)
    doomed.insert(record.get());
  std::erase_if(loader.sceneData,
                [&doomed](const UIDataPtr& record) { return doomed.count(record.get()) > 0; });
  loader.DeleteCorrectAnswer(cardId, true);
}

bool DropDanglingTarget(UIRootLoader& loader, const std::string& windowId,
                        const std::vector<UIDataPtr>& gone) {
  const std::string target = loader.GetCorrectAnswer(windowId);
  const bool dangling = std::any_of(gone.begin(), gone.end(),
                                    [&target](const UIDataPtr& r) { return r->id == target; });
  // The empty check matters when a removed record has an empty id: it would match an empty target
  // and count as dangling.
  if (target.empty() || !dangling) return false;
  std::erase_if(loader.answers,
                [&windowId](const AnswerKey& entry) { return entry.id == windowId; });
  return true;
}

bool HandChildrenToParent(GuideCardElementData& card) {
  const UIDataPtr parent = card.parent();
  // A null parent fails the cast too, so a card without one is left untouched.
  if (std::dynamic_pointer_cast<GuideCardElementData>(parent) == nullptr) return false;
  for (const auto& child : card.children())
    parent->AddChild(*child);
  // Cleared only after the loop has handed the children over; without this they would stay listed
  // under this card as well as under its parent.
  card.childrenIDs.clear();
  card.ClearChildAssessables();
  return true;
}

bool MoveChild(GuideCardElementData& parent, const std::string& childId, int newIndex) {
  auto& ids = parent.childrenIDs;
  const auto at = std::find(ids.begin(), ids.end(), childId);
  if (at == ids.end()) return false;
  // Copied out first, because the erase destroys the string the iterator points to.
  const std::string id = *at;
  ids.erase(at);
  // The index counts positions after the removal: in a, b, c, moving a to 1 gives b, a, c. With
  // two ids left, 9 clamps to 2 and puts the id at the end, while a negative index puts it at the
  // front.
  const int index = std::clamp(newIndex, 0, static_cast<int>(ids.size()));
  ids.insert(ids.begin() + index, id);
  parent.ClearChildAssessables();
  return true;
}

bool OpenLink(Label* label, const std::string& linkId) {
  if (label == nullptr) return false;
  const auto found = label->linkActions.find(linkId);
  if (found == label->linkActions.end()) return false;
  found->second();
  return true;
}

void SetUpSiblingNavigation(EditorCardSelectable& self, EditorCardSelectable& up,
                            const std::vector<std::string>& siblings, const std::string& id,
                            const std::function<EditorCardSelectable*(const std::string&)>& of) {
  const auto it = std::find(siblings.begin(), siblings.end(), id);
  // An id that is not among the siblings leaves the existing targets as they are.
  if (it == siblings.end()) return;
  const int i = static_cast<int>(it - siblings.begin());
  const int n = static_cast<int>(siblings.size());
  self.SelectOnUp(&up);
  // Only the first sibling sets this, so down from the parent lands on it in whatever order the
  // cards are set up.
  if (i == 0) up.SelectOnDown(&self);
  auto sibling = [&](int index) { return of(siblings[static_cast<size_t>(index)]); };
  // At the ends the clamp gives the card's own index: of three siblings, card 0 has itself on the
  // left and card 1 on the right. When `of` finds no card, that direction is not set.
  if (auto* left = sibling(std::clamp(i - 1, 0, n - 1))) self.SelectOnLeft(left);
  if (auto* right = sibling(std::clamp(i + 1, 0, n - 1))) self.SelectOnRight(right);
}

// The card must have a question entry; one without text opens the prompt empty.
DialogPrompt* EditQuestion(const GuideCardElementData& card,
                           std::function<void(std::string)> onSaved) {
  return DialogManager::ShowPrompt("Question Text",
                                   engine::Delegate<std::string>(std::move(onSaved)),
                                   card.question()->data.value_or(""), "Save", "Edit Question",
                                   FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogPrompt* EditAnswer(const GuideCardElementData& card,
                         std::function<void(std::string)> onSaved) {
  return DialogManager::ShowPrompt("Answer", engine::Delegate<std::string>(std::move(onSaved)),
                                   card.answer(), "Save", "Edit Answer",
                                   FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogPrompt* EditChildAnswers(const GuideCardElementData& card, Command onSaved) {
  DialogPrompt::Fields fields;
  // Weak references, so that an open prompt does not keep a removed card alive.
  std::vector<std::weak_ptr<GuideCardElementData>> kids;
  for (const auto& child : card.children()) {
    auto kid = std::dynamic_pointer_cast<GuideCardElementData>(child);
    if (kid == nullptr) continue;
    const std::string answer = kid->HasPropertyData("answer") ? kid->answer() : std::string();
    // Field and card are added as a pair, so answer i belongs to card i even when other children
    // were skipped: for card, non-card, card, field 1 is the third child's.
    fields.push_back(
        std::make_shared<DialogPromptTextField>("Answer", engine::Delegate<std::string>{}, answer));
    kids.push_back(kid);
  }
  if (fields.empty()) return nullptr;
  return DialogManager::ShowPrompt(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([kids, onSaved](DialogPrompt::Answers answers) {
        // A blank field keeps the card's stored answer, and a card that is gone by now is passed
        // over. `onSaved` runs once after the loop, even when nothing was stored.
        for (size_t i = 0; i < answers.size() && i < kids.size(); ++i) {
          const std::string text = Text(answers[i]);
          if (auto kid = kids[i].lock(); kid && !text.empty()) kid->answer(text);
        }
        if (onSaved) onSaved();
      }),
      "Save", "Edit Answers (Children)", FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogPrompt* AskDuplicateAnswer(std::function<void(std::string)> onAnswer) {
  return DialogManager::ShowPrompt("Answer", engine::Delegate<std::string>(std::move(onAnswer)),
                                   "Add Child Card", "Add Child Card",
                                   FontAwesomeSolidHelper::GetIcon("plus"), {}, "Cancel");
}

DialogAlert* ConfirmDelete(const GuideCardElementData& card, bool offerKeep, Command remove,
                           Command keepChildren) {
  DialogAlert* alert = DialogManager::CreateAlert();
  if (alert == nullptr) return nullptr;
  const std::string body = "Are you sure you want to delete " + card.label() + "?";
  const auto icon = FontAwesomeSolidHelper::GetIcon("trash");
  // With the offer, the first action keeps the children and the second removes; without it the
  // single action removes and `keepChildren` goes unused.
  if (offerKeep) {
    alert->Initialize(body, engine::Delegate<>(std::move(keepChildren)), "Delete (keep children)",
                      "Delete", icon, engine::Delegate<>(std::move(remove)), "Delete",
                      engine::Delegate<>([alert] { alert->Hide(); }), "Cancel");
  } else {
    alert->Initialize(body, engine::Delegate<>(std::move(remove)), "Delete", "Delete", icon, {},
                      "Cancel");
  }
  alert->Show();
  return alert;
}

DialogAlert* ConfirmCut(const GuideCardElementData& card, Command cut) {
  return DialogManager::ShowAlert("Are you sure you want to cut " + card.label() + "?",
                                  engine::Delegate<>(std::move(cut)), "Cut", "Cut",
                                  FontAwesomeSolidHelper::GetIcon("cut"), {}, "Cancel");
}

// Returned by reference so that a caller can assign the option through it. As a function-local
// static it is constructed on first use, whatever the order of static initialization elsewhere.
std::function<std::shared_ptr<OptionData>(const std::shared_ptr<UIData>&)>& CardTestOption() {
  static std::function<std::shared_ptr<OptionData>(const std::shared_ptr<UIData>&)> option;
  return option;
}

void AppendMenu(std::vector<GuideEditorEntry>& entries, const CardPtr& card, const CardMenu& menu) {
  if (card == nullptr) return;
  // Entries capture copies of the finders, since `menu` is only a reference and may be gone when
  // an entry is picked, and the card may have been redrawn by then.
  const auto host = menu.host;
  const auto find = menu.card;
  // The elements' own label and narration prompts, run on the card's hidden element view.
  using BaseOption = std::shared_ptr<OptionData> (*)(UIView&);
  // Wraps an option factory in an action. The factory runs when the entry is picked, on the view
  // found at that moment; with no view or no option, nothing happens.
  const auto base = [host](BaseOption make) {
    return [host, make] {
      WindowElementView* view = host ? host() : nullptr;
      if (view == nullptr) return;
      if (auto option = make(*view)) option->onOptionSelected();
    };
  };
  entries.push_back(
      {"Edit Label", "PENCIL_ALT", base(&UIViewEditOptions::EditLabelEditorOptionData)});
  entries.push_back(
      {"Edit Audio URL", "AUDIO_DESCRIPTION", base(&UIViewEditOptions::AudioURLEditorOptionData)});
  if (menu.editQuestion) entries.push_back({"Edit Question", "QUESTION", menu.editQuestion});
  if (menu.editAnswer) entries.push_back({"Edit Answer", "QUESTION", menu.editAnswer});
  // Checked while the menu is built, so a card without child answers gets no entry.
  if (menu.editChildAnswers && !card->childAnswers().empty())
    entries.push_back({"Edit Answers (Children)", "QUESTION", menu.editChildAnswers});
  if (menu.setCorrect) entries.push_back({"Set As Correct Answer", "CHECK", menu.setCorrect});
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
    // The function pointer is copied into the lambda because the table is a local that ends with
    // this call.
    entries.push_back({addOn.text, addOn.icon, [host, open = addOn.open] {
                         if (WindowElementView* view = host ? host() : nullptr) open(*view);
                       }});
  }
  const auto& testOption = CardTestOption();
  // Tests the installed function before calling it, as an empty std::function would throw. The
  // entry then shares ownership of the option, which keeps it alive until picked.
  if (auto test = testOption ? testOption(card) : nullptr) {
    entries.push_back({test->text, "EYE_DROPPER", [test] { test->onOptionSelected(); }});
  }
  // The stored flag, as the editor shows it on every device.
  auto flag = card->GetPropertyData<BoolPropertyData>("waitForAudioToComplete");
  // A card without the entry counts as off.
  const bool wait = flag != nullptr && flag->data;
  // Text, icon and the value to write all come from the state read here: an entry showing On
  // writes false when picked, even if the flag has changed since. The menu must be built again to
  // show the new state.
  entries.push_back({std::string("Wait For Audio To Complete ") + (wait ? "On" : "Off"),
                     wait ? "VOLUME_UP" : "VOLUME_OFF", [find, wait] {
                       if (CardPtr record = find ? find() : nullptr)
                         record->waitForAudioToComplete(!wait);
                     }});
  if (menu.cut) entries.push_back({"Cut", "CUT", menu.cut});
  entries.push_back({"Copy", "CLIPBOARD", [find] {
                       if (CardPtr record = find ? find() : nullptr)
                         UIDataCopier::CopyToClipboard(record);
                     }});
  // Dereferencing inside typeid gives the card's concrete type, not the pointer's declared one.
  // The clipboard is asked once, while the menu is built, so a later copy does not add the entry
  // to this menu.
  if (menu.paste && UIDataCopier::CanPaste(typeid(*card)))
    entries.push_back({"Paste", "CLIPBOARD", menu.paste});
  if (menu.duplicate) entries.push_back({"Duplicate", "CLONE", menu.duplicate});
  if (menu.remove) entries.push_back({"Delete", "TRASH", menu.remove});
}

}  // namespace Quorvanta::UI::ResourceUI::GuideCardCommands
