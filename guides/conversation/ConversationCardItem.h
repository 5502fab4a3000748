#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/controls/Button.h"
#include "guides/procedure/GuideCardElementData.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ConversationEditor;
struct ConversationCardLayout;
class EditorCardSelectable;
class Label;
class WindowElementView;

// One drawn card of a conversation's chat: its rectangle in the chat content, which the
// window scrolls to, and while authoring its selection frame with the arrow-key targets,
// the edit-mode label and the hidden element view the add-on editors write through.
class ConversationCardItem {
 public:
  ConversationCardItem(std::shared_ptr<GuideCardElementData> card, ConversationEditor* editor,
                       engine::Transform* content);
  ConversationCardItem(const ConversationCardItem&) = delete;
  ConversationCardItem& operator=(const ConversationCardItem&) = delete;
  ~ConversationCardItem();

  std::shared_ptr<GuideCardElementData> data;
  ConversationEditor* editor = nullptr;

  engine::RectTransform* rect() const { return rect_.get(); }
  EditorCardSelectable* editorSelectable() const { return selectable_.get(); }
  // The edit handle at the card's top right, shown while authoring: it lists the card's
  // edit menu.
  engine::Button* editButton() const { return edit_.get(); }
  // The card's face, which takes a click on the card.
  engine::Button* selectButton() const { return select_.get(); }
  // Made on first use, destroyed with this item.
  WindowElementView& addOnHost();

  // The card's object is shown (the current-scenario filter hides cards off the path).
  bool shown = true;
  // The card's rich-text label: in edit mode its summary, question and add-ons as links
  // that open their editors.
  Label* label() const { return label_.get(); }
  // x of the centre and y of the top edge, from the top centre of the chat content.
  float x = 0, y = 0, width = 0, height = 0;
  // Width of the card with its drawn subtree side by side (editor view).
  float branchWidth = 0;

  void SetLabel(bool editMode);
  // The learner's chat: the customer's line in the bubble "LabelBackground" and, once
  // replied, the reply in "AnswerBackground" beneath it, sized as `entry` gives. Null
  // hides both (while authoring the label shows the card instead).
  void ShowChat(const ConversationCardLayout* entry);
  // The bubbles' texts, made on the first chat draw.
  engine::Text* questionText() const { return questionText_.get(); }
  engine::Text* replyText() const { return replyText_.get(); }
  // Height the card needs for the label's text as it stands: in edit mode the summary,
  // question and add-on lines, wrapped at the card's content width.
  float EditHeight() const;
  // Up to the parent card, the parent's down to its first child, sideways between
  // siblings (clamped to the first and the last).
  void SetUpEditorNavigation();
  // Moves the rectangle to the item's place.
  void Place();

  ConversationCardItem* parentView() const;
  bool isTopLevel() const;
  // The items of the drawn, shown child cards, in child order.
  std::vector<ConversationCardItem*> activeChildren() const;

 private:
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<EditorCardSelectable> selectable_;
  engine::Ref<WindowElementView> addOnHost_;
  engine::Ref<Label> label_;
  engine::Ref<engine::Button> edit_;
  engine::Ref<engine::Button> select_;
  engine::Ref<engine::Image> questionBubble_;
  engine::Ref<engine::Image> replyBubble_;
  engine::Ref<engine::Text> questionText_;
  engine::Ref<engine::Text> replyText_;

  void SetLabelLinkActions();
  static void ShowMenu(ConversationCardItem& item);

  static constexpr float kEditWidth = 30.0f;
  static constexpr float kEditHeight = 20.0f;
};

}  // namespace Quorvanta::UI::ResourceUI
