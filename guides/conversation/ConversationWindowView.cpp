/*
 * Builds and drives the chat window of a conversation, with the face on the left, the cards beside
 * it and a reply strip below. Draw parents the window, lets the base class draw, finds or creates
 * the parts and sets a callback on the model. When the model reports a shown card, OnCardShown
 * copies the walked path, then refreshes the counts, reply controls, layout and scroll position.
 * Replies return to the model through the current card's Answered, and Click can rewind to an
 * answered card. One model serves the conversations of a world, so methods that use its run
 * compare its window with this view's data.
 */
#include "guides/conversation/ConversationWindowView.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "platform/AdminController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ConversationWindowView) {
  engine::RegisterClass<ConversationWindowView>("Quorvanta.UI.ResourceUI.ConversationWindowView",
                                                kSystemModule, registry)
      .Base<ResourceWindowView>();
}

namespace {

using Card = std::shared_ptr<GuideCardElementData>;

// "true" or "false" in any case, surrounded by white space or not; nullopt otherwise.
std::optional<bool> ParseBool(const std::string& text) {
  // "  True " gives first = 2 and a last letter at 5, so 5 - 2 + 1 = 4 characters are kept,
  // lowered to "true" and accepted. "1" and "yes" give nullopt, as does blank text.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  std::string word = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // The parameter is an unsigned char because std::tolower has undefined behaviour for negative
  // values other than EOF.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

constexpr float kHeaderHeight = 40.0f;
constexpr float kPartInset = 6.0f;

// Anchors the part between `min` and `max` of its parent with these offsets.
void Span(engine::Transform* part, engine::Vector2 min, engine::Vector2 max,
          engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
  // A null part, or one without a RectTransform, is left as it is.
  auto* rect = dynamic_cast<engine::RectTransform*>(part);
  if (rect == nullptr) return;
  rect->anchorMin(min);
  rect->anchorMax(max);
  rect->pivot({0.5f, 0.5f});
  rect->offsetMin(offsetMin);
  rect->offsetMax(offsetMax);
}

// The view of the conversation that runs now, if it has one.
ConversationWindowView* RunningView() {
  // Either cast may give null: no conversation runs, or the running one has no view of this type
  // yet.
  auto window =
      std::dynamic_pointer_cast<ConversationWindowData>(ConversationModel::Get().state().window);
  return window ? dynamic_cast<ConversationWindowView*>(window->resourceElement.get()) : nullptr;
}

// Holds no pointer to a window. The view is looked up again at each call, so the callback outlives
// any single window and follows whichever conversation runs at that moment.
void FollowCurrentCard() {
  if (ConversationWindowView* view = RunningView()) view->OnCardShown();
}

}  // namespace

ConversationWindowData* ConversationWindowView::conversation() const {
  return dynamic_cast<ConversationWindowData*>(data.get());
}

void ConversationWindowView::Draw(std::shared_ptr<UIData> record) {
  // On the conversation's canvas; a window without one (under a bar button) goes to the
  // window manager's area, else the resource UI's root, never under no parent at all.
  auto* window = dynamic_cast<ConversationWindowData*>(record.get());
  engine::Transform* parent = nullptr;
  if (window != nullptr && window->canvas) parent = window->canvas->transform();
  if (parent == nullptr) {
    if (WindowManager* windows = WindowManager::Instance()) parent = windows->transform();
  }
  if (parent == nullptr) {
    if (UIRootLoader* loader = UIRootLoader::Instance()) parent = loader->transform();
  }
  if (parent != nullptr) {
    transform()->SetParent(parent, false);
    transform()->localPosition({0, 0, 0});
    transform()->localScale({1, 1, 1});
    transform()->localRotation(engine::Quaternion::identity);
  }
  // On its canvas the window takes the whole canvas: the face column and the chat beside
  // it need the canvas's width, which a default-sized window does not have.
  if (window != nullptr && window->canvas) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
      rect->anchorMin({0, 0});
      rect->anchorMax({1, 1});
      rect->pivot({0.5f, 0.5f});
      rect->offsetMin({0, 0});
      rect->offsetMax({0, 0});
    }
  }
  // The record is moved away here; the steps below use `window` instead. The parts are built after
  // the base class has drawn.
  ResourceWindowView::Draw(std::move(record));
  BuildParts();
  // Comes after the base draw so that listeners attached there are removed too.
  if (closeButton) closeButton->onClick.RemoveAllListeners();

  // The answer to the rewind question may come in a later frame; the view may be gone.
  engine::Ref<ConversationWindowView> self(this);
  GuideModel& model = ConversationModel::Get();
  if (model.requestParameter) {
    // Without a parameter source, or with an empty answer, allowRewind keeps its value. Any other
    // answer decides it: "TRUE" allows rewinding, while "false" and unreadable text such as "yes"
    // forbid it.
    model.requestParameter("Allow_PG_Rewind", [self](std::string value) {
      if (!self || value.empty()) return;
      self->allowRewind = ParseBool(value).value_or(false);
    });
  }
  // The model has one such callback for all windows. Drawing a second window sets the same
  // function again, so no window takes the callback from another.
  ConversationModel::Get().onCurrentCardShown = &FollowCurrentCard;

  // The chat sits right of the customer's face and above the reply area.
  if (auto* scroll = dynamic_cast<engine::RectTransform*>(transform()->Find("ScrollView"))) {
    scroll->offsetMin({kChatLeftOffset, kChatBottomOffset});
    auto* target = scroll->sceneObject()->GetComponent<ScrollRectToTarget>();
    scrollToTarget = target ? target : scroll->sceneObject()->AddComponent<ScrollRectToTarget>();
  }
  WindowTransition(true, false);
  if (footerCanvasGroup) footerCanvasGroup->sceneObject()->SetActive(false);
  if (customerFace && window != nullptr) customerFace->texture(window->customerFace.get());
  const bool authoring = AdminEditMode();
  if (authoring) editor().OnAdminEditMode(true);
  // Catches up with a card that became current before the callback was set. It comes last because
  // it needs the parts and the edit mode from above, and it returns at once when another
  // conversation runs.
  OnCardShown();
}

ConversationEditor& ConversationWindowView::editor() {
  if (editor_ == nullptr) editor_ = std::make_shared<ConversationEditor>(this);
  return *editor_;
}

void ConversationWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  editor().OnAdminEditMode(adminEditMode);
}

std::vector<GuideEditorEntry> ConversationWindowView::EditorOptions() {
  return editor().EditorOptions();
}

void ConversationWindowView::SetDirty() {
  // Reads editor_ directly, because editor() would create an editor just to answer this. While all
  // cards load, the dirty marks are dropped so that drawing many cards does not ask for a layout
  // after each one.
  if (editor_ && editor_->isLoadingAllCards) return;
  ResourceWindowView::SetDirty();
}

void ConversationWindowView::CalculateLayoutInputHorizontal() {
  ResourceWindowView::CalculateLayoutInputHorizontal();
  minWidth(300.0f);
}

void ConversationWindowView::SetLayoutVertical() {
  ResourceWindowView::SetLayoutVertical();
  editor().Layout();
}

void ConversationWindowView::BuildParts() {
  engine::Transform* root = transform();
  engine::Transform* face = root->Find("CustomerFace");
  if (face == nullptr) {
    customerFace = engine::UIFactory::CreateRawImage(root, "CustomerFace");
    // The face fills the column left of the chat, under the header.
    Span(customerFace->transform(), {0, 0}, {0, 1}, {kPartInset, kPartInset},
         {kChatLeftOffset - kPartInset, -kHeaderHeight - kPartInset});
  } else {
    customerFace = face->sceneObject()->GetComponent<engine::RawImage>();
  }
  engine::Transform* area = root->Find(kTextWindowRoute);
  // Remembered before `area` is replaced below. A button added to a strip that already existed
  // keeps the placement the factory gave it, since the halves are meant for the strip made here.
  const bool made = area == nullptr;
  if (made) {
    // The reply area is the strip under the chat, right of the face.
    engine::Transform* options =
        engine::UIFactory::CreateUIObject("InputOptions", root)->transform();
    Span(options, {0, 0}, {1, 0}, {kChatLeftOffset, 0}, {0, kChatBottomOffset});
    engine::Transform* background =
        engine::UIFactory::CreateUIObject("Background", options)->transform();
    Span(background, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    area = engine::UIFactory::CreateUIObject("TextWindow", background)->transform();
    Span(area, {0, 0}, {1, 1}, {kPartInset, kPartInset}, {-kPartInset, -kPartInset});
  }
  replyArea = area;
  // Made here, the two reply buttons share the strip side by side.
  auto button = [area, made](const char* name, float from, float to) -> engine::Button* {
    if (engine::Transform* found = area->Find(name))
      return found->sceneObject()->GetComponent<engine::Button>();
    engine::Button* b = engine::UIFactory::CreateButton(area, name, "");
    if (made) Span(b->transform(), {from, 0}, {to, 1}, {kPartInset, 0}, {-kPartInset, 0});
    return b;
  };
  // Each button takes half the strip, less 6 units at both sides. In a strip 400 units wide,
  // Answer1 spans 6 to 194 and Answer2 spans 206 to 394.
  answerButton1 = button("Answer1", 0.0f, 0.5f);
  answerButton2 = button("Answer2", 0.5f, 1.0f);
  answerDropdown = ConversationCardView::BindReplyDropdown(this, area);
}

void ConversationWindowView::RefreshReplyArea() {
  GuideModel& model = ConversationModel::Get();
  // When another conversation runs, the card stays null, which hides both buttons and passes a
  // null card to the dropdown setup.
  const bool running = model.state().window.get() == data.get();
  auto card =
      running ? std::dynamic_pointer_cast<GuideCardElementData>(model.currentCard()) : nullptr;
  const ConversationReplyControls controls =
      card ? ConversationCardView::Controls(*card) : ConversationReplyControls{};
  // A card without child answers has no answer index to send, so its reply goes out as -1, just as
  // Choose sends it.
  const bool finish = card != nullptr && card->childAnswers().empty();
  engine::Button* buttons[] = {answerButton1.get(), answerButton2.get()};
  for (size_t i = 0; i < 2; ++i) {
    engine::Button* b = buttons[i];
    if (b == nullptr) continue;
    // The buttons are reused from card to card. Without this, every refresh would add one more
    // listener, and a click would also reach those of earlier cards.
    b->onClick.RemoveAllListeners();
    // Two texts show both buttons, one text shows Answer1 alone, and a dropdown card shows
    // neither.
    const bool shown = card != nullptr && !controls.dropdown && i < controls.texts.size();
    b->sceneObject()->SetActive(shown);
    if (!shown) continue;
    if (auto* label = b->GetComponentInChildren<engine::Text>(true)) label->text(controls.texts[i]);
    b->interactable(card->buttonsEnabled);
    // The listener holds the card weakly, so a button left with an old listener does not keep its
    // card alive.
    std::weak_ptr<UIData> weak = card;
    const int index = finish ? -1 : static_cast<int>(i);
    b->onClick.AddListener(b, [weak, index] {
      auto target = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock());
      // Checked again at the click, because the card may have been answered or left since the
      // listener was attached.
      if (target == nullptr || !target->buttonsEnabled || !target->isActiveCard()) return;
      target->Answered(index);
    });
  }
  ConversationCardView::SetUpReplyDropdown(answerDropdown.get(), this, card);
}

void ConversationWindowView::RemapRefs(const engine::RefRemap& remap) {
  // Covers the part references that BuildParts and Draw set; a new one must be added here as well,
  // or it would skip the remap.
  ResourceWindowView::RemapRefs(remap);
  remap(customerFace);
  remap(replyArea);
  remap(answerButton1);
  remap(answerButton2);
  remap(answerDropdown);
  remap(scrollToTarget);
}

void ConversationWindowView::ToggleWindow(bool isOn) {
  WindowTransition(isOn, false);
  editor().SetUpWindowDefaultsForTreeView(editor().editMode());
  editor().ScrollToCurrentCard();
}

// The attempts passed in are not used, since the counts come from the model; OnCardShown therefore
// passes null.
void ConversationWindowView::UpdateAssessmentFooter(
    const std::vector<InteractionSystem::AnswerAttempt>*) {
  GuideModel& model = ConversationModel::Get();
  // Only the running conversation's cards count; a finished chat keeps its last counts.
  if (model.state().window.get() != data.get()) return;
  footer = ProcedureGuideWindowView::Footer(model);
  score = model.Score();
  percentComplete = model.PercentComplete();
  if (correctCount) correctCount->text(std::to_string(footer.correct));
  if (incorrectCount) incorrectCount->text(std::to_string(footer.incorrect));
  if (unansweredCount) unansweredCount->text(std::to_string(footer.unanswered));
}

void ConversationWindowView::OnCardShown() {
  GuideModel& model = ConversationModel::Get();
  if (model.state().window.get() != data.get()) return;
  // The window keeps its own list of walked cards, so the chat stays as it was when another
  // conversation later takes over the model.
  chat = model.state().activePath;
  UpdateAssessmentFooter(nullptr);
  RefreshReplyArea();
  // Layout has to come before scrolling, which depends on where the current card now lies.
  editor().Layout();
  editor().ScrollToCurrentCard();
}

std::vector<ConversationCardLayout> ConversationWindowView::Layout() const {
  GuideModel& model = ConversationModel::Get();
  const bool running = model.state().window.get() == data.get();
  const auto current = running ? model.currentCard() : nullptr;
  std::vector<ConversationCardLayout> column;
  // Positions run downwards as negative values. If the spacing were 10 and the cards 50 and 30
  // high, the tops would be -10 and -70, with the next card at -110.
  float top = -ConversationCardView::kSpacing;
  for (const auto& record : chat) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
    if (card == nullptr) continue;
    GuideCardViewState state = GuideCardViewState::Pending;
    // Tested before the answer, so a current card that already has one still counts as Current.
    // When another conversation runs, `current` is null and matches no card.
    if (card == current) {
      state = GuideCardViewState::Current;
    } else if (card->GetCurrentAnswerAttempt().answerStatus.has_value()) {
      state = GuideCardViewState::Answered;
    }
    ConversationCardLayout entry = ConversationCardView::Layout(card, state, top);
    // A pending card is still listed but takes no room, so the card after it gets the same top.
    if (state != GuideCardViewState::Pending) top -= entry.height + ConversationCardView::kSpacing;
    column.push_back(std::move(entry));
  }
  return column;
}

ConversationReplyControls ConversationWindowView::ReplyControls() const {
  GuideModel& model = ConversationModel::Get();
  if (model.state().window.get() != data.get()) return {};
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(model.currentCard());
  return card ? ConversationCardView::Controls(*card) : ConversationReplyControls{};
}

bool ConversationWindowView::Choose(const std::string& text) {
  GuideModel& model = ConversationModel::Get();
  if (model.state().window.get() != data.get()) return false;
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(model.currentCard());
  if (card == nullptr || !card->buttonsEnabled) return false;
  const ConversationReplyControls controls = ConversationCardView::Controls(*card);
  // The text must match exactly; if two replies read the same, the first is taken.
  const auto it = std::find(controls.texts.begin(), controls.texts.end(), text);
  if (it == controls.texts.end()) return false;
  const size_t index = static_cast<size_t>(it - controls.texts.begin());
  engine::Button* button = index == 0 ? answerButton1.get() : answerButton2.get();
  // Replies that have a button go through its listener, so they pass the same checks as a real
  // click. Dropdown replies, a third or later text and a missing button fall through to the direct
  // calls below.
  if (!controls.dropdown && index < 2 && button != nullptr) {
    // The click the learner makes on the reply area's button.
    if (!button->sceneObject()->activeInHierarchy() || !button->interactable()) return false;
    button->onClick.Invoke();
    return true;
  }
  // The test for child answers comes first, so a card without them sends -1 even when it uses a
  // dropdown. Otherwise a dropdown answers by text, and the rest by position: the third text sends
  // 2.
  if (card->childAnswers().empty()) {
    card->Answered(-1);
  } else if (controls.dropdown) {
    card->Answered(text);
  } else {
    card->Answered(static_cast<int>(it - controls.texts.begin()));
  }
  return true;
}

bool ConversationWindowView::Click(const std::shared_ptr<UIData>& record) {
  GuideModel& model = ConversationModel::Get();
  if (!allowRewind || model.state().window.get() != data.get()) return false;
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
  if (card == nullptr || card == model.currentCard()) return false;
  // Rewinding reaches only cards that have been answered; a false result means that nothing was
  // changed.
  if (!card->GetCurrentAnswerAttempt().answerStatus.has_value()) return false;
  model.TraverseToCard(card);
  // Refreshes the window directly, so the shortened path and its reply controls appear without
  // waiting for the model's callback.
  OnCardShown();
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
