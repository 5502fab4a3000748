/*
 * Builds and updates the drawn form of one conversation card, which has two faces: an editable
 * label with links while authoring, and a pair of chat bubbles for the learner. The constructor
 * makes the scene objects once, the editor sets position, size and visibility on the item, and
 * Place copies them to the scene. SetLabel switches between the faces and ShowChat fills the
 * bubbles from a layout entry. Callbacks for clicks and links find the item again through the
 * window and the record, because items can be destroyed while their cards live on.
 */
#include "guides/conversation/ConversationCardItem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/GuideCardCommands.h"
#include "guides/conversation/ConversationCardAddOnHost.h"
#include "guides/conversation/ConversationCardEditing.h"
#include "guides/conversation/ConversationCardView.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationWindowView.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

ConversationCardItem::ConversationCardItem(std::shared_ptr<GuideCardElementData> card,
                                           ConversationEditor* editor_, engine::Transform* content)
    : data(std::move(card)), editor(editor_) {
  engine::SceneObject* object =
      engine::UIFactory::CreateUIObject(data ? data->label() : std::string("Card"), content);
  rect_ = dynamic_cast<engine::RectTransform*>(object->transform());
  if (rect_) {
    // Anchor and pivot sit at the top centre of the content, so an x of 0 is centred and cards
    // further down the chat have a more negative y.
    rect_->anchorMin({0.5f, 1.0f});
    rect_->anchorMax({0.5f, 1.0f});
    rect_->pivot({0.5f, 1.0f});
  }
  selectable_ = object->AddComponent<EditorCardSelectable>();
  ConversationEditor* owner = editor;
  selectable_->onSelected.AddListener([owner, this] {
    if (owner) owner->ScrollToCard(this);
  });
  engine::Text* text = engine::UIFactory::CreateText(object->transform(), "Label", "");
  text->fontSize(ConversationCardView::kFontSize);
  // The label fills the card less a margin of 5 on each side: a card 300 wide and 100 high leaves
  // it 290 by 90.
  if (auto* place = dynamic_cast<engine::RectTransform*>(text->transform())) {
    place->anchorMin({0.0f, 0.0f});
    place->anchorMax({1.0f, 1.0f});
    place->offsetMin({5.0f, 5.0f});
    place->offsetMax({-5.0f, -5.0f});
  }
  label_ = text->sceneObject()->AddComponent<Label>();
  label_->Initialize("", Label::Format::normal);
  SetLabelLinkActions();
  edit_ = engine::UIFactory::CreateButton(object->transform(), "Edit", "...");
  // The button is pinned to the card's top right corner at a fixed size, so it keeps its place
  // when the card is resized.
  if (auto* place = edit_->rectTransform()) {
    place->anchorMin({1.0f, 1.0f});
    place->anchorMax({1.0f, 1.0f});
    place->pivot({1.0f, 1.0f});
    place->sizeDelta({kEditWidth, kEditHeight});
    place->anchoredPosition({0.0f, 0.0f});
  }
  // The two button handlers capture these instead of `this`; a click after the window or the
  // record has gone then does nothing.
  engine::Ref<ConversationWindowView> window(editor ? editor->window : nullptr);
  std::weak_ptr<GuideCardElementData> weak = data;
  // A click on the card's face (under its label, whose links take their own clicks): in
  // edit mode it draws the card's children; a click on an answered card may rewind.
  select_ = engine::UIFactory::CreateButton(object->transform(), "Select", "");
  if (auto* face = select_->rectTransform()) {
    face->anchorMin({0.0f, 0.0f});
    face->anchorMax({1.0f, 1.0f});
    face->offsetMin({0.0f, 0.0f});
    face->offsetMax({0.0f, 0.0f});
    // The face is created last and would otherwise lie over the label and the Edit button, taking
    // the clicks meant for them.
    face->SetAsFirstSibling();
  }
  if (auto* image = select_->sceneObject()->GetComponent<engine::Image>())
    image->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  select_->onClick.AddListener(object, engine::Delegate<>([window, weak] {
                                 auto record = weak.lock();
                                 if (!window || record == nullptr) return;
                                 ConversationEditor& owner = window->editor();
                                 if (ConversationCardItem* item = owner.ViewOf(record.get()))
                                   owner.OnPointerClick(*item);
                               }));
  edit_->onClick.AddListener(
      object, engine::Delegate<>([window, weak] {
        auto record = weak.lock();
        if (!window || record == nullptr) return;
        if (ConversationCardItem* item = window->editor().ViewOf(record.get())) ShowMenu(*item);
      }));
  // Hidden until SetLabel is called in edit mode, so a learner does not get the button.
  edit_->sceneObject()->SetActive(false);
}

void ConversationCardItem::ShowMenu(ConversationCardItem& item) {
  if (item.data == nullptr) return;
  const std::vector<GuideEditorEntry> entries = ConversationCardEditing::EditorOptions(item);
  ShowGuideEditorList(entries, item.data->label());
}

ConversationCardItem::~ConversationCardItem() {
  // The add-on host sits on a scene object of its own, outside the card's, and needs destroying
  // separately. The label, buttons and bubbles are children of the card's object and go with it.
  if (auto* host = addOnHost_.get()) engine::Object::Destroy(host->sceneObject());
  if (auto* rect = rect_.get()) engine::Object::Destroy(rect->sceneObject());
}

WindowElementView& ConversationCardItem::addOnHost() {
  // The host is made when first asked for, so cards whose links are not used never get one. Later
  // calls return the same host until it is destroyed.
  if (addOnHost_.get() == nullptr)
    addOnHost_ = ConversationCardAddOnHost::Create(data, editor ? editor->window : nullptr);
  return *addOnHost_.get();
}

void ConversationCardItem::SetLabel(bool editMode) {
  if (edit_) edit_->sceneObject()->SetActive(editMode);
  if (data == nullptr || label_.get() == nullptr) return;
  // The chat draws the learner's cards as bubbles: the label shows only while authoring.
  label_->sceneObject()->SetActive(editMode);
  // Leaving the learner's view hides the bubbles here. They are shown again by ShowChat with an
  // entry, not by this method.
  if (editMode) ShowChat(nullptr);
  // A question without a value is drawn as empty text; the question entry itself must exist, since
  // it is dereferenced unchecked.
  const std::string question = data->question()->data.value_or("");
  if (editMode) {
    // The link ids must match the names the actions are registered under: "Link-Q" is registered
    // in SetLabelLinkActions, beside the shared input actions.
    label_->SetText("<b>Summary Text:</b>\n<link=\"Link-L\">" + data->label() +
                    "</link>\n<b>Question Text:</b>\n<link=\"Link-Q\">" + question + "</link>" +
                    AddOnEditors::AddOnAdminSummary(*data));
  } else {
    label_->SetText(question);
  }
}

namespace {

// A bubble: an unclickable face anchored at the card's top `side` (0 left, 1 right) and
// its text inset 10 across and 5 down, so the card's face under it takes the clicks.
std::pair<engine::Image*, engine::Text*> MakeBubble(engine::Transform* card, const char* name,
                                                    const char* textName, float side,
                                                    engine::Color colour) {
  engine::Image* face = engine::UIFactory::CreateImage(card, name);
  face->color(colour);
  face->raycastTarget = false;
  if (auto* place = face->rectTransform()) {
    // Anchor and pivot share the same side, so a bubble grows away from its own edge: with `side`
    // 1 a wider reply extends to the left, and a negative x moves it in from the right.
    place->anchorMin({side, 1.0f});
    place->anchorMax({side, 1.0f});
    place->pivot({side, 1.0f});
  }
  engine::Text* text = engine::UIFactory::CreateText(face->transform(), textName, "");
  text->fontSize(ConversationCardView::kFontSize);
  text->color(engine::Color(0.1f, 0.12f, 0.16f, 1.0f));
  text->raycastTarget = false;
  if (auto* place = text->rectTransform()) {
    // In a bubble of 200 by 40 the text gets 180 by 35, with the 5 taken off at the top.
    place->anchorMin({0.0f, 0.0f});
    place->anchorMax({1.0f, 1.0f});
    place->offsetMin({10.0f, 0.0f});
    place->offsetMax({-10.0f, -5.0f});
  }
  return {face, text};
}

}  // namespace

void ConversationCardItem::ShowChat(const ConversationCardLayout* entry) {
  engine::RectTransform* card = rect_.get();
  if (card == nullptr) return;
  // A null entry means the card has no place in the chat at present. The bubbles are just hidden
  // and are reused on the next call.
  if (entry == nullptr) {
    if (questionBubble_) questionBubble_->sceneObject()->SetActive(false);
    if (replyBubble_) replyBubble_->sceneObject()->SetActive(false);
    return;
  }
  // Both bubbles are made together on first use, so testing one of them covers the other and the
  // text references.
  if (!questionBubble_) {
    auto [face, text] = MakeBubble(card, "LabelBackground", "Question", 0.0f,
                                   engine::Color(0.86f, 0.91f, 0.98f, 1.0f));
    questionBubble_ = face;
    questionText_ = text;
    auto [replyFace, reply] = MakeBubble(card, "AnswerBackground", "Answer", 1.0f,
                                         engine::Color(0.84f, 0.95f, 0.86f, 1.0f));
    replyBubble_ = replyFace;
    replyText_ = reply;
  }
  questionBubble_->sceneObject()->SetActive(true);
  questionText_->text(entry->question);
  if (auto* place = questionBubble_->rectTransform()) {
    place->anchoredPosition({5.0f, 0.0f});
    place->sizeDelta({entry->labelWidth, entry->labelHeight});
  }
  // The reply hangs 10 under the line, right-aligned, in the card's remaining height.
  replyBubble_->sceneObject()->SetActive(entry->replyShown);
  replyText_->text(entry->reply);
  if (auto* place = replyBubble_->rectTransform()) {
    place->anchoredPosition({-5.0f, -(entry->labelHeight + 10.0f)});
    place->sizeDelta({entry->answerWidth, entry->answerHeight + 5.0f});
  }
}

float ConversationCardItem::EditHeight() const {
  const Label* label = label_.get();
  const engine::Text* text = label ? label->label() : nullptr;
  // Measures the label's current text wrapped to the content width, so SetLabel has to run first
  // for the height to fit new text. The reply part is passed as 0 because authoring shows no
  // bubbles.
  const float textHeight =
      text ? text->GetPreferredValues(text->text(), ConversationCardView::kContentWidth).y : 0.0f;
  return ConversationCardView::CardHeight(textHeight, 0.0f);
}

void ConversationCardItem::SetLabelLinkActions() {
  // The actions look the item up when a link is clicked: the card may have been redrawn
  // or deleted since, and the label may outlive this item.
  engine::Ref<ConversationWindowView> window(editor ? editor->window : nullptr);
  std::weak_ptr<GuideCardElementData> card = data;
  const auto find = [window, card]() -> ConversationCardItem* {
    auto record = card.lock();
    return window && record ? window->editor().ViewOf(record.get()) : nullptr;
  };
  // The lookup yields the add-on host, not the item, since the shared input actions work on an
  // element view. This is also where a host is first created, when a link asks for it.
  InputElementView::RegisterLinkActions(*label_, [find]() -> WindowElementView* {
    ConversationCardItem* item = find();
    return item ? &item->addOnHost() : nullptr;
  });
  // The question is a card's own field, so its link opens the card prompt instead of going through
  // the host.
  label_->RegisterLinkAction("Link-Q", [find] {
    if (ConversationCardItem* item = find()) ConversationCardEditing::EditQuestion(*item);
  });
}

void ConversationCardItem::SetUpEditorNavigation() {
  if (data == nullptr || editor == nullptr || selectable_.get() == nullptr) return;
  ConversationCardItem* up = parentView();
  // The sibling order comes from the parent card, so a top-level card, or one whose parent is not
  // drawn, keeps the targets it has.
  if (up == nullptr || up->editorSelectable() == nullptr) return;
  GuideCardCommands::SetUpSiblingNavigation(*selectable_, *up->editorSelectable(),
                                            up->data->childrenIDs, data->id,
                                            [this](const std::string& id) -> EditorCardSelectable* {
                                              // A sibling that is not drawn has no selectable, and
                                              // the null tells the shared command so.
                                              auto* item = editor->ViewOfId(id);
                                              return item ? item->editorSelectable() : nullptr;
                                            });
}

void ConversationCardItem::Place() {
  engine::RectTransform* rect = rect_.get();
  if (rect == nullptr) return;
  // A card that is not shown is switched off but still gets its position and size.
  rect->sceneObject()->SetActive(shown);
  rect->anchoredPosition({x, y});
  rect->sizeDelta({width, height});
}

ConversationCardItem* ConversationCardItem::parentView() const {
  if (data == nullptr || editor == nullptr) return nullptr;
  // A parent that is not a card is the window, which has no item. Null can therefore mean a
  // top-level card or a parent card that is not drawn.
  if (std::dynamic_pointer_cast<GuideCardElementData>(data->parent()) == nullptr) return nullptr;
  return editor->ViewOfId(data->parentId());
}

bool ConversationCardItem::isTopLevel() const {
  // This asks the record, not the editor, so a card under an undrawn parent card is still not top
  // level. An item without a record counts as top level.
  return data == nullptr ||
         std::dynamic_pointer_cast<GuideCardElementData>(data->parent()) == nullptr;
}

std::vector<ConversationCardItem*> ConversationCardItem::activeChildren() const {
  std::vector<ConversationCardItem*> result;
  if (data == nullptr || editor == nullptr) return result;
  for (const auto& childId : data->childrenIDs) {
    ConversationCardItem* item = editor->ViewOfId(childId);
    // A child counts when it has been drawn, is shown and its record is not hidden; the result
    // keeps the order of `childrenIDs`, which is the order of the replies.
    if (item != nullptr && item->shown && !item->data->hidden()) result.push_back(item);
  }
  return result;
}

}  // namespace Quorvanta::UI::ResourceUI
