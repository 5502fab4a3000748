#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guides/procedure/ProcedureGuideWindowView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class GuideCardElementData;
class QuorvantaDropdown;
class ResourceWindowView;

// The reply controls of a conversation card, shown in the window's reply area while the
// card is current: "Finish" alone at an end card, one or two buttons, or a dropdown.
struct ConversationReplyControls {
  bool dropdown = false;
  std::vector<std::string> texts;
  // Button widths: the full strip for one reply, halves 4 apart for two.
  std::vector<float> widths;
  // Theme colour of the first button; "Finish" shows in "Highlight 1".
  std::string firstColour = "Primary 1";
};

// One card of the chat: the customer's line in a bubble and, once answered, the chosen
// reply in a bubble below it. Sizes follow the wrapped text: y is the card's top edge from
// the top of the chat, x the centre of the column.
struct ConversationCardLayout {
  std::shared_ptr<GuideCardElementData> card;
  GuideCardViewState state = GuideCardViewState::Pending;
  std::string question;
  std::string reply;
  bool replyShown = false;
  float x = 0, y = 0, width = 0, height = 0, alpha = 0;
  float labelWidth = 0, labelHeight = 0, answerWidth = 0, answerHeight = 0;
};

// How a conversation card shows in the chat: always its question, answered cards at full
// opacity, the reply controls moved out to the window's reply area.
class ConversationCardView {
 public:
  static constexpr float kCardWidth = 350.0f;
  static constexpr float kSpacing = 5.0f;
  static constexpr float kFontSize = 18.0f;
  // Content of a card: 5 units in from each side.
  static constexpr float kContentWidth = kCardWidth - 10.0f;
  static constexpr float kButtonGap = 4.0f;

  static ConversationReplyControls Controls(const GuideCardElementData& card);
  // The card drawn in `state` with its top edge at `top`.
  static ConversationCardLayout Layout(const std::shared_ptr<GuideCardElementData>& card,
                                       GuideCardViewState state, float top);
  // Preferred size of a text of the chat's font, wrapped at `width`.
  // A card's height: the text block (its text + 10), 15, then the reply text.
  static float CardHeight(float labelTextHeight, float replyTextHeight) {
    return labelTextHeight + 10.0f + 15.0f + replyTextHeight;
  }
  static std::pair<float, float> TextSize(const std::string& text, float width);

  // The reply area's dropdown "Dropdown" for three and more replies, found or made under
  // `replyArea`, hidden. Opening its list shows the window's blocker (made when the window
  // has none), whose click closes the list again; its close button hides both.
  static QuorvantaDropdown* BindReplyDropdown(ResourceWindowView* window,
                                              engine::Transform* replyArea);
  // Shows the dropdown exactly when `card` offers three and more replies, with one option
  // per reply: picking one answers the card with that text while the card is current and
  // its controls are usable. Usable as the card's controls are; in training and admin edit
  // mode the right reply's row is marked. Without such a card the list and the blocker
  // close.
  static void SetUpReplyDropdown(QuorvantaDropdown* dropdown, ResourceWindowView* window,
                                 const std::shared_ptr<GuideCardElementData>& card);
};

}  // namespace Quorvanta::UI::ResourceUI
