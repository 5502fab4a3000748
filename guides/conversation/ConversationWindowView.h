#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guides/conversation/ConversationCardView.h"
#include "guides/conversation/ConversationEditor.h"
#include "resource_ui/views/ResourceWindowView.h"

namespace engine {
class Button;
class RawImage;
class Transform;
}  // namespace engine

namespace Quorvanta::UI {
class ScrollRectToTarget;
}

namespace Quorvanta::UI::ResourceUI {

class ConversationWindowData;
class GuideModel;

// The chat window of a conversation: a resource window on the conversation's world-space
// canvas beside the customer's face. It shows at once and its close button does nothing;
// the current card's reply controls sit in the reply area, the cards walked so far pile up
// in the chat column, and the footer's counts are kept although the footer stays hidden.
class ConversationWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(ConversationWindowView)

  static constexpr const char* kTextWindowRoute = "InputOptions/Background/TextWindow";
  static constexpr float kChatLeftOffset = 400.0f;
  static constexpr float kChatBottomOffset = 60.0f;
  static constexpr float kScrollMargin = 60.0f;

  // Set from the scenario parameter "Allow_PG_Rewind": a click on an answered card
  // rewinds the conversation to it.
  bool allowRewind = false;
  engine::Ref<engine::RawImage> customerFace;
  engine::Ref<engine::Transform> replyArea;
  // The reply buttons "Answer1" and "Answer2" in the reply area: one or two replies and
  // "Finish" are buttons; three and more go through the dropdown (Choose).
  engine::Ref<engine::Button> answerButton1;
  engine::Ref<engine::Button> answerButton2;
  engine::Ref<QuorvantaDropdown> answerDropdown;
  // The cards made current, as last shown: kept after the conversation's state is
  // cleared at its end, so the finished chat stays readable.
  std::vector<std::shared_ptr<UIData>> chat;
  GuideFooter footer;
  // Scrolls the chat to a card's rectangle.
  engine::Ref<ScrollRectToTarget> scrollToTarget;
  // Score and percent complete as last counted while the conversation ran.
  float score = 0.0f;
  float percentComplete = 0.0f;

  ConversationWindowData* conversation() const;

  void Draw(std::shared_ptr<UIData> record) override;
  // Shows or hides the window; the cards are never drawn as child views.
  void ToggleWindow(bool isOn) override;
  // Counts the chat's cards answered right, wrong and not yet over the correct path.
  void UpdateAssessmentFooter(
      const std::vector<InteractionSystem::AnswerAttempt>* attempts) override;
  WindowAlignment windowAlignment() const override { return WindowAlignment::WorldSpace; }
  void RemapRefs(const engine::RefRemap& remap) override;

  // A card was made current: the chat follows the conversation's active path.
  void OnCardShown();
  // The chat column: answered cards and the current one, each 5 below the one above.
  std::vector<ConversationCardLayout> Layout() const;
  // The controls in the reply area, for the current card; none when no card is current.
  ConversationReplyControls ReplyControls() const;
  // Answers the current card with the reply control showing `text`, as a click would.
  // False when no usable card is current or no control shows the text.
  bool Choose(const std::string& text);
  // Rebuilds the reply area's buttons for the current card: each shown button answers its
  // index once per click ("Finish" answers -1); usable while the card's controls are.
  void RefreshReplyArea();
  // A click on a card of the chat: rewinds to an answered earlier card when allowed.
  bool Click(const std::shared_ptr<UIData>& card);

  // The drawn cards and, in admin edit mode, the authors' editor over them.
  ConversationEditor& editor();
  void OnAdminEditMode(bool adminEditMode) override;
  // The window's edit menu: "Automatic TTS", "View All Cards", the current-scenario
  // filter, then the entries of every window.
  std::vector<GuideEditorEntry> EditorOptions();
  // Ignored while "View All Cards" draws, so that the layout runs once at its end.
  void SetDirty() override;
  // The chat never narrows below 300.
  void CalculateLayoutInputHorizontal() override;
  void SetLayoutVertical() override;
  void ScrollToCard(ConversationCardItem* card) { editor().ScrollToCard(card); }
  void ScrollToCurrentCard() { editor().ScrollToCurrentCard(); }

 private:
  void BuildParts();
  // Shared so that the view stays copyable; each drawn window makes its own.
  std::shared_ptr<ConversationEditor> editor_;
};

}  // namespace Quorvanta::UI::ResourceUI
