#include "guides/conversation/ConversationCardEditing.h"

#include <algorithm>
#include <unordered_set>

#include "diagrams/authoring/EMSUnitTestEditor.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationCardItem.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/procedure/GuideModel.h"
#include "resource_ui/PropertyDataKinds.h"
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

using CardPtr = ConversationCardEditing::CardPtr;

std::string Text(const DialogPromptAnswer& answer) {
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string();
}

// Looks the item up when a button is pressed: the card may have been deleted meanwhile,
// or the window gone.
struct CardHandle {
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

// The replies changed: the reply area and the chat follow.
void Refresh(ConversationEditor* editor) {
  if (editor == nullptr || editor->window == nullptr) return;
  editor->window->RefreshReplyArea();
  for (auto* item : editor->views())
    item->SetLabel(editor->editMode());
  editor->window->SetDirty();
  editor->Layout();
}

void CopyEntries(const UIData& from, UIData& to) {
  to.propertyData.clear();
  for (const auto& entry : from.propertyData) {
    if (entry) to.propertyData.push_back(entry->Clone());
  }
}

}  // namespace

CardPtr ConversationCardEditing::NewCard(const UIData& owner) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  auto card = std::make_shared<ConversationCardElementData>();
  card->parentResourceData = owner.parentResourceData;
  loader->sceneData.push_back(card);
  return card;
}

std::string ConversationCardEditing::HeaderText(const UIData& card) {
  return UIViewEditOptions::HeaderLabel(card.label()) +
         "\n<size=11>Conversation Card Element</size>";
}

DialogPrompt* ConversationCardEditing::EditQuestion(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  return DialogManager::ShowPrompt(
      "Question Text", engine::Delegate<std::string>([self](std::string text) {
        auto* it = self.item();
        if (it == nullptr || text.empty()) return;
        it->data->question(text);
        Refresh(it->editor);
      }),
      item.data->question()->data.value_or(""), "Save", "Edit Question",
      FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogPrompt* ConversationCardEditing::EditAnswer(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  return DialogManager::ShowPrompt("Answer",
                                   engine::Delegate<std::string>([self](std::string text) {
                                     auto* it = self.item();
                                     if (it == nullptr || text.empty()) return;
                                     it->data->answer(text);
                                     Refresh(it->editor);
                                   }),
                                   item.data->answer(), "Save", "Edit Answer",
                                   FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

DialogPrompt* ConversationCardEditing::EditChildAnswers(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  DialogPrompt::Fields fields;
  std::vector<std::weak_ptr<GuideCardElementData>> kids;
  for (const auto& child : item.data->children()) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(child);
    if (card == nullptr) continue;
    const std::string answer = card->HasPropertyData("answer") ? card->answer() : std::string();
    fields.push_back(
        std::make_shared<DialogPromptTextField>("Answer", engine::Delegate<std::string>{}, answer));
    kids.push_back(card);
  }
  if (fields.empty()) return nullptr;
  const CardHandle self = HandleOf(item);
  return DialogManager::ShowPrompt(
      std::move(fields),
      engine::Delegate<DialogPrompt::Answers>([self, kids](DialogPrompt::Answers answers) {
        for (size_t i = 0; i < answers.size() && i < kids.size(); ++i) {
          const std::string text = Text(answers[i]);
          if (auto kid = kids[i].lock(); kid && !text.empty()) kid->answer(text);
        }
        if (auto* it = self.item()) Refresh(it->editor);
      }),
      "Save", "Edit Answers (Children)", FontAwesomeSolidHelper::GetIcon("question"), {}, "Cancel");
}

bool ConversationCardEditing::OpenLink(ConversationCardItem& item, const std::string& linkId) {
  Label* label = item.label();
  if (label == nullptr) return false;
  const auto found = label->linkActions.find(linkId);
  if (found == label->linkActions.end()) return false;
  found->second();
  return true;
}

DialogPrompt* ConversationCardEditing::Duplicate(ConversationCardItem& item) {
  const CardHandle self = HandleOf(item);
  return DialogManager::ShowPrompt(
      "Answer", engine::Delegate<std::string>([self](std::string text) {
        auto* copy = self.item();
        auto* parent = copy ? copy->parentView() : nullptr;
        if (parent) DuplicateChild(*parent, *copy, text);
      }),
      "Add Child Card", "Add Child Card", FontAwesomeSolidHelper::GetIcon("plus"), {}, "Cancel");
}

CardPtr ConversationCardEditing::DuplicateChild(ConversationCardItem& parent,
                                                ConversationCardItem& toCopy,
                                                const std::string& answer) {
  if (parent.data == nullptr || toCopy.data == nullptr || answer.empty()) return nullptr;
  ConversationEditor* editor = parent.editor;
  const CardPtr parentCard = parent.data;
  const UIDataPtr copied = toCopy.data;
  CardPtr card = NewCard(*parentCard);
  if (card == nullptr) return nullptr;
  parentCard->AddChild(*card);
  card->Initialize();
  if (editor) editor->DrawCard(card);
  UIDataCopier::CopyToClipboard(copied);
  // The copy takes the card's entries (label, question, add-ons, flags), not its children.
  if (auto clipboard = UIDataCopier::primaryCopied()) CopyEntries(*clipboard, *card);
  card->answer(answer);
  if (editor) {
    if (auto* item = editor->ViewOf(card.get())) item->SetUpEditorNavigation();
    for (const auto& siblingId : parentCard->childrenIDs) {
      if (auto* sibling = editor->ViewOfId(siblingId)) sibling->SetUpEditorNavigation();
    }
  }
  Refresh(editor);
  return card;
}

DialogAlert* ConversationCardEditing::ConfirmDelete(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  DialogAlert* alert = DialogManager::CreateAlert();
  if (alert == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  const std::string body = "Are you sure you want to delete " + item.data->label() + "?";
  const auto icon = FontAwesomeSolidHelper::GetIcon("trash");
  engine::Delegate<> remove([self] {
    if (auto* it = self.item()) Delete(*it);
  });
  if (!item.data->childrenIDs.empty() && !item.isTopLevel()) {
    alert->Initialize(body, engine::Delegate<>([self] {
                        if (auto* it = self.item()) DeleteKeepChildren(*it);
                      }),
                      "Delete (keep children)", "Delete", icon, std::move(remove), "Delete",
                      engine::Delegate<>([alert] { alert->Hide(); }), "Cancel");
  } else {
    alert->Initialize(body, std::move(remove), "Delete", "Delete", icon, {}, "Cancel");
  }
  alert->Show();
  return alert;
}

DialogAlert* ConversationCardEditing::ConfirmCut(ConversationCardItem& item) {
  if (item.data == nullptr) return nullptr;
  const CardHandle self = HandleOf(item);
  // The card goes to the clipboard with its subtree, then leaves as a deleted card does.
  return DialogManager::ShowAlert(
      "Are you sure you want to cut " + item.data->label() + "?", engine::Delegate<>([self] {
        auto* it = self.item();
        if (it == nullptr) return;
        UIDataCopier::CopyToClipboard(it->data);
        Delete(*it);
      }),
      "Cut", "Cut", FontAwesomeSolidHelper::GetIcon("cut"), {}, "Cancel");
}

void ConversationCardEditing::Delete(ConversationCardItem& item) {
  ConversationEditor* editor = item.editor;
  const CardPtr card = item.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  const bool topLevel = item.isTopLevel();
  const std::vector<UIDataPtr> gone = Subtree(card);
  std::unordered_set<const UIData*> doomed;
  for (const auto& record : gone)
    doomed.insert(record.get());
  // `item` is destroyed here.
  if (editor) editor->DestroyView(*card);
  if (parent) parent->DeleteChild(*card);
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    std::erase_if(loader->sceneData,
                  [&doomed](const UIDataPtr& record) { return doomed.count(record.get()) > 0; });
    loader->DeleteCorrectAnswer(card->id, true);
    // A target entry naming a card that is gone would keep the conversation from finding
    // its target another way at the next load: it goes with the card.
    GuideModel& model = ConversationModel::Get();
    const UIDataPtr running = model.state().window;
    const std::string windowId = running ? running->id : (parent ? parent->id : std::string());
    const std::string target = loader->GetCorrectAnswer(windowId);
    const bool dangling = std::any_of(gone.begin(), gone.end(),
                                      [&target](const UIDataPtr& r) { return r->id == target; });
    if (!target.empty() && dangling) {
      std::erase_if(loader->answers,
                    [&windowId](const AnswerKey& entry) { return entry.id == windowId; });
    }
    auto& path = model.state().correctAnswerPath;
    if (!path.empty() && std::any_of(gone.begin(), gone.end(),
                                     [&path](const UIDataPtr& r) { return r->id == path.back(); }))
      path.clear();
  }
  if (editor == nullptr || editor->window == nullptr) return;
  std::erase_if(editor->window->chat,
                [&doomed](const UIDataPtr& record) { return doomed.count(record.get()) > 0; });
  if (topLevel && editor->editMode() && parent && parent->childrenIDs.empty())
    editor->ShowAddButton(true);
  Refresh(editor);
}

void ConversationCardEditing::DeleteKeepChildren(ConversationCardItem& item) {
  const CardPtr card = item.data;
  if (card == nullptr) return;
  const UIDataPtr parent = card->parent();
  if (std::dynamic_pointer_cast<GuideCardElementData>(parent) == nullptr) {
    Delete(item);
    return;
  }
  for (const auto& child : card->children())
    parent->AddChild(*child);
  card->childrenIDs.clear();
  card->ClearChildAssessables();
  Delete(item);
}

void ConversationCardEditing::PasteTo(ConversationCardItem& item) {
  auto copied = UIDataCopier::primaryCopied();
  if (item.data == nullptr || copied == nullptr || !UIDataCopier::CanPaste(typeid(*item.data)))
    return;
  CopyEntries(*copied, *item.data);
  ConversationEditor* editor = item.editor;
  const CardPtr card = item.data;
  if (editor) {
    // Every descendant is drawn, with the arrow-key targets between them.
    for (const auto& record : Subtree(card))
      editor->DrawChildren(*record);
    if (auto* again = editor->ViewOf(card.get())) again->SetUpEditorNavigation();
  }
  Refresh(editor);
}

void ConversationCardEditing::MoveChild(ConversationCardItem& parent, ConversationCardItem& child,
                                        int newIndex) {
  if (parent.data == nullptr || child.data == nullptr) return;
  auto& ids = parent.data->childrenIDs;
  const auto at = std::find(ids.begin(), ids.end(), child.data->id);
  if (at == ids.end()) return;
  const std::string id = *at;
  ids.erase(at);
  const int index = std::clamp(newIndex, 0, static_cast<int>(ids.size()));
  ids.insert(ids.begin() + index, id);
  parent.data->ClearChildAssessables();
  ConversationEditor* editor = parent.editor;
  if (editor) {
    for (const auto& siblingId : ids) {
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
  entries.push_back({HeaderText(*item.data), "", nullptr});
  // The elements' label and narration prompts, run on the card's hidden element view.
  using BaseOption = std::shared_ptr<OptionData> (*)(UIView&);
  const auto base = [self](BaseOption make) {
    return [self, make] {
      auto* it = self.item();
      if (it == nullptr) return;
      if (auto option = make(it->addOnHost())) option->onOptionSelected();
    };
  };
  entries.push_back(
      {"Edit Label", "PENCIL_ALT", base(&UIViewEditOptions::EditLabelEditorOptionData)});
  entries.push_back(
      {"Edit Audio URL", "AUDIO_DESCRIPTION", base(&UIViewEditOptions::AudioURLEditorOptionData)});
  entries.push_back({"Edit Question", "QUESTION", [self] {
                       if (auto* it = self.item()) EditQuestion(*it);
                     }});
  if (childOfCard) {
    entries.push_back({"Edit Answer", "QUESTION", [self] {
                         if (auto* it = self.item()) EditAnswer(*it);
                       }});
  }
  if (!item.data->childAnswers().empty()) {
    entries.push_back({"Edit Answers (Children)", "QUESTION", [self] {
                         if (auto* it = self.item()) EditChildAnswers(*it);
                       }});
  }
  entries.push_back({"Set As Correct Answer", "CHECK", [self] {
                       auto* it = self.item();
                       if (it == nullptr || it->editor == nullptr) return;
                       it->editor->model().SetCorrectAnswer(it->data->id);
                       Refresh(it->editor);
                     }});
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
                         if (auto* it = self.item()) open(it->addOnHost());
                       }});
  }
  if (auto test = EMSUnitTestEditor::OptionFor(item.data)) {
    entries.push_back({test->text, "EYE_DROPPER", [test] { test->onOptionSelected(); }});
  }
  // The stored flag, as the editor shows it on every device.
  auto flag = item.data->GetPropertyData<BoolPropertyData>("waitForAudioToComplete");
  const bool wait = flag != nullptr && flag->data;
  entries.push_back({std::string("Wait For Audio To Complete ") + (wait ? "On" : "Off"),
                     wait ? "VOLUME_UP" : "VOLUME_OFF", [self, wait] {
                       if (auto* it = self.item()) it->data->waitForAudioToComplete(!wait);
                     }});
  entries.push_back({"Cut", "CUT", [self] {
                       if (auto* it = self.item()) ConfirmCut(*it);
                     }});
  entries.push_back({"Copy", "CLIPBOARD", [self] {
                       if (auto* it = self.item()) UIDataCopier::CopyToClipboard(it->data);
                     }});
  if (UIDataCopier::CanPaste(typeid(*item.data))) {
    entries.push_back({"Paste", "CLIPBOARD", [self] {
                         if (auto* it = self.item()) PasteTo(*it);
                       }});
  }
  if (childOfCard) {
    entries.push_back({"Duplicate", "CLONE", [self] {
                         if (auto* it = self.item()) Duplicate(*it);
                       }});
  }
  entries.push_back({"Delete", "TRASH", [self] {
                       if (auto* it = self.item()) ConfirmDelete(*it);
                     }});
  return entries;
}

}  // namespace Quorvanta::UI::ResourceUI
