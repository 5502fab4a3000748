/*
 * Works out what the chat shows for one card, as plain layout and control values, and wires the
 * dropdown that takes the reply when a card offers three or more. Layout and Controls only read
 * the card and leave the drawing to their callers. The dropdown takes two steps: BindReplyDropdown
 * finds or makes it and sets its open and close actions, then SetUpReplyDropdown fills it for a
 * given card. A pick travels from the option's callback to the card's Answered. The callbacks run
 * long after these calls return, so they hold references they can test.
 */
#include "guides/conversation/ConversationCardView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/procedure/GuideCardElementData.h"
#include "platform/AdminController.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/shell/WindowBlocker.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

std::string FinishText() {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation("Finish") : std::string("Finish");
}

// Both the path searched for and the name given to a new dropdown, so a later bind finds the one
// made earlier.
constexpr const char* kDropdownRoute = "Dropdown";
constexpr const char* kBlockerName = "Blocker";

// Closes the reply list and the veil over the window.
void CloseReplyList(const engine::Ref<QuorvantaDropdown>& dropdown,
                    const engine::Ref<ResourceWindowView>& window) {
  WindowExtensions::HideBlocker(window.get());
  if (dropdown && dropdown->popupContent && dropdown->popupContent->sceneObject()->activeSelf())
    dropdown->Hide();
}

}  // namespace

QuorvantaDropdown* ConversationCardView::BindReplyDropdown(ResourceWindowView* window,
                                                           engine::Transform* replyArea) {
  if (window == nullptr || replyArea == nullptr) return nullptr;
  // Made only when the window has none, so binding again does not stack a second blocker.
  if (window->GetComponentInChildren<WindowBlocker>(true) == nullptr) {
    engine::SceneObject* veil =
        engine::UIFactory::CreateUIObject(kBlockerName, window->transform());
    RectTransformExtension::FillParent(static_cast<engine::RectTransform*>(veil->transform()));
    veil->AddComponent<engine::CanvasGroup>();
    veil->AddComponent<WindowBlocker>();
  }
  QuorvantaDropdown* dropdown = nullptr;
  if (engine::Transform* found = replyArea->Find(kDropdownRoute)) {
    dropdown = found->sceneObject()->GetComponent<QuorvantaDropdown>();
  } else {
    QuorvantaDropdown::RegisterTemplate();
    engine::SceneObject* made = engine::Instantiate(
        engine::Resources::LoadTemplate(QuorvantaDropdown::kTemplate), replyArea);
    if (made != nullptr) {
      made->name(kDropdownRoute);
      dropdown = made->AddComponent<QuorvantaDropdown>();
    }
  }
  if (dropdown == nullptr) return nullptr;
  // The callbacks outlive this call, so they capture Refs and test the control before use instead
  // of keeping the raw pointers.
  engine::Ref<QuorvantaDropdown> control(dropdown);
  engine::Ref<ResourceWindowView> owner(window);
  dropdown->Initialize(
      [control, owner] {
        if (!control) return;
        WindowExtensions::ShowBlocker(owner.get(), engine::Delegate<>([control] {
                                        if (control) control->Hide();
                                      }),
                                      true);
        control->Show(true);
      },
      [control, owner] { CloseReplyList(control, owner); });
  // A found dropdown is hidden again too, so SetUpReplyDropdown has to run after each bind before
  // replies can be picked.
  dropdown->sceneObject()->SetActive(false);
  return dropdown;
}

void ConversationCardView::SetUpReplyDropdown(QuorvantaDropdown* dropdown,
                                              ResourceWindowView* window,
                                              const std::shared_ptr<GuideCardElementData>& card) {
  if (dropdown == nullptr) return;
  engine::Ref<QuorvantaDropdown> control(dropdown);
  engine::Ref<ResourceWindowView> owner(window);
  // A null card counts as one without replies and takes the closing branch. The limit of 3 must
  // match the one in Controls, or a card could get both buttons and a dropdown, or neither.
  const std::vector<std::string> replies = card ? card->childAnswers() : std::vector<std::string>{};
  if (replies.size() < 3) {
    CloseReplyList(control, owner);
    dropdown->SetDropdownOptions({});
    dropdown->sceneObject()->SetActive(false);
    return;
  }
  // The options stay in the dropdown, so a shared pointer here would let the control keep the card
  // alive.
  std::weak_ptr<UIData> weak = card;
  std::vector<QuorvantaDropdown::DropdownOption> options;
  for (const std::string& reply : replies) {
    options.emplace_back(reply, [weak, control, owner](const std::string& text) {
      // The list closes even if the pick is then refused. The card is checked at the time of the
      // pick, since it may have been answered or left after the options were built.
      CloseReplyList(control, owner);
      auto target = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock());
      if (target == nullptr || !target->buttonsEnabled || !target->isActiveCard()) return;
      target->Answered(text);
    });
  }
  dropdown->sceneObject()->SetActive(true);
  dropdown->SetDropdownOptions(std::move(options));
  // The card is not null here: a null one has no replies and returned above. A negative index
  // marks nothing.
  const int right = card->correctAnswerIndex();
  // The right reply is marked in training and for the author only.
  const bool marked =
      right >= 0 && (CurrentLevelMode() == WebPlatform::LevelMode::training || AdminEditMode());
  if (marked) dropdown->HighlightOption(right);
  dropdown->interactable(card->buttonsEnabled);
}

// The width is that of the unwrapped text, capped at the limit; the height is that of the wrapped
// text. At a limit of 340, a text 500 wide gives 340 and one 120 wide gives 120. Empty text
// measures zero, so a missing reply adds no height.
std::pair<float, float> ConversationCardView::TextSize(const std::string& text, float width) {
  if (text.empty()) return {0.0f, 0.0f};
  engine::Text measure;
  measure.fontSize(kFontSize);
  const auto unwrapped = measure.GetPreferredValues(text);
  const auto wrapped = measure.GetPreferredValues(text, width);
  return {std::min(unwrapped.x, width), wrapped.y};
}

ConversationReplyControls ConversationCardView::Controls(const GuideCardElementData& card) {
  ConversationReplyControls controls;
  controls.texts = card.childAnswers();
  if (controls.texts.empty()) {
    controls.texts = {FinishText()};
    controls.widths = {kContentWidth};
    controls.firstColour = "Highlight 1";
    return controls;
  }
  // The widths stay empty for a dropdown, so a reader must test the flag before indexing them.
  if (controls.texts.size() >= 3) {
    controls.dropdown = true;
    return controls;
  }
  // (340 - 4) / 2 = 168, so two buttons and their gap fill the strip: 168 + 4 + 168 = 340.
  const float half = (kContentWidth - kButtonGap) / 2.0f;
  controls.widths = controls.texts.size() == 1 ? std::vector<float>{kContentWidth}
                                               : std::vector<float>{half, half};
  return controls;
}

ConversationCardLayout ConversationCardView::Layout(
    const std::shared_ptr<GuideCardElementData>& card, GuideCardViewState state, float top) {
  ConversationCardLayout entry;
  entry.card = card;
  entry.state = state;
  entry.width = kCardWidth;
  entry.y = top;
  if (card == nullptr) return entry;
  entry.question = card->question()->data.value_or("");
  // A pending card keeps zero height and zero alpha; only its question, width and top are set.
  if (state == GuideCardViewState::Pending) return entry;
  entry.alpha = 1.0f;
  // The reply bubble shows the chosen reply once the card is answered and has replies.
  if (state == GuideCardViewState::Answered && !card->childAnswers().empty()) {
    entry.reply = card->GetCurrentAnswerAttempt().answer;
    entry.replyShown = true;
  }
  const auto [labelWidth, labelTextHeight] = TextSize(entry.question, kContentWidth);
  const auto [answerWidth, answerTextHeight] = TextSize(entry.reply, kContentWidth);
  // The bubble adds 20 to the text's width but stops at the content width: text 100 wide gives
  // 120, text 330 wide gives 340.
  entry.labelHeight = labelTextHeight + 10.0f;
  entry.labelWidth = std::min(labelWidth + 20.0f, kContentWidth);
  entry.answerHeight = answerTextHeight;
  entry.answerWidth = std::min(answerWidth + 20.0f, kContentWidth);
  // Takes the bare text heights, not labelHeight, because CardHeight adds the 10 itself. A
  // question 22 high without a reply gives 47; a reply 22 high makes it 69.
  entry.height = CardHeight(labelTextHeight, answerTextHeight);
  return entry;
}

}  // namespace Quorvanta::UI::ResourceUI
