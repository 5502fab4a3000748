/*
 * Builds the bar that shows the guide's current card and sends the learner's answer back to it.
 * Draw creates the controls, and UpdateCurrentCard then clears them with Reset, fills them from
 * the card, offers the add-ons and lays everything out. Answer controls start unusable; a delayed
 * routine sets them from the card's buttonsEnabled, and a generation counter makes outdated waits
 * end without effect. The layout measures the controls that are active, so visibility has to be
 * settled before SetLayoutHorizontal runs. Flat screen and VR share the same parts but place them
 * differently.
 */
#include "guides/ProcedureGuideTopBar.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/OpenURLHelper.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "ui/TourService.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ProcedureGuideTopBar) {
  engine::RegisterClass<ProcedureGuideTopBar>("Quorvanta.UI.ResourceUI.ProcedureGuideTopBar",
                                              kSystemModule, registry);
}

namespace {

// The cast gives null both when the guide has no current card and when that card is of another
// type, so callers check the result.
std::shared_ptr<GuideCardElementData> Current() {
  return std::dynamic_pointer_cast<GuideCardElementData>(ProcedureGuideModel::Get().currentCard());
}

// Stretches the part over its parent, `inset` in from every edge.
void Fill(engine::Component& part, float inset) {
  auto* rect = static_cast<engine::RectTransform*>(part.transform());
  rect->anchorMin(engine::Vector2(0, 0));
  rect->anchorMax(engine::Vector2(1, 1));
  rect->pivot(engine::Vector2(0.5f, 0.5f));
  // Opposite signs move both corners inward: an inset of 4 leaves the part 8 units narrower and 8
  // units lower than its parent.
  rect->offsetMin(engine::Vector2(inset, inset));
  rect->offsetMax(engine::Vector2(-inset, -inset));
}

// An answer button: a face in the theme colour the card gives it, its caption centred on
// the face in light text.
QuorvantaButton* MakeButton(const char* name, engine::Transform* parent) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  engine::SceneObject* face =
      engine::UIFactory::CreateUIObject(QuorvantaButton::backgroundRoute, object->transform());
  auto* image = face->AddComponent<MaterialImage>();
  Fill(*image, 0.0f);
  engine::Text* caption =
      engine::UIFactory::CreateText(object->transform(), QuorvantaButton::textRoute, "");
  Fill(*caption, 2.0f);
  caption->alignment = engine::TextAnchor::MiddleCenter;
  caption->enableWordWrapping = false;
  caption->color(StyleColor("Light Text").GetColor());
  caption->raycastTarget = false;
  auto* button = object->AddComponent<QuorvantaButton>();
  button->targetGraphic(image);
  return button;
}

// A light square face and, centred on it, a glyph of the solid icon font: the look of the
// bar's toggle and of its add-on buttons. Returns the face, the button's target graphic.
MaterialImage* AddFaceAndGlyph(engine::SceneObject& object, FontAwesomeSolidEnum icon) {
  engine::SceneObject* face =
      engine::UIFactory::CreateUIObject(QuorvantaButton::backgroundRoute, object.transform());
  auto* image = face->AddComponent<MaterialImage>();
  image->UpdateStyleColor(StyleColor("Primary 4"), true);
  Fill(*image, 4.0f);
  engine::SceneObject* iconObject =
      engine::UIFactory::CreateUIObject(QuorvantaButton::iconRoute, object.transform());
  auto* glyph = iconObject->AddComponent<FontIcon>();
  Fill(*glyph, 12.0f);
  // If the lookup finds no icon, the glyph stays empty and the button is still built around its
  // face.
  if (auto data = FontAwesomeSolidHelper::GetIcon(icon)) glyph->SetIcon(data->fontIconImageData);
  glyph->color(StyleColor("Primary Dark").GetColor());
  glyph->raycastTarget = false;
  return image;
}

// The toggle that opens the guide window: the list glyph, centred in its column.
QuorvantaButton* MakeToggle(engine::Transform* parent) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Toggle", parent);
  MaterialImage* image = AddFaceAndGlyph(*object, FontAwesomeSolidEnum::LIST_UL);
  auto* button = object->AddComponent<QuorvantaButton>();
  button->targetGraphic(image);
  return button;
}

// An add-on button: its glyph centred on a light square face.
engine::Button* MakeAddOn(const char* name, FontAwesomeSolidEnum icon, engine::Transform* parent) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  MaterialImage* image = AddFaceAndGlyph(*object, icon);
  auto* button = object->AddComponent<engine::Button>();
  button->targetGraphic(image);
  object->SetActive(false);
  return button;
}

void Show(engine::Component* control, bool shown) {
  if (control != nullptr) control->sceneObject()->SetActive(shown);
}

// Reads the object's own flag, not its parents', so the layout comes out the same while the whole
// bar is hidden.
bool Shown(const engine::Component* control) {
  return control != nullptr && control->sceneObject()->activeSelf();
}

// Passes null through, and Place ignores a null rectangle, so the layout can run when a part such
// as the dropdown was not built.
engine::RectTransform* RectOf(const engine::Component* part) {
  return part != nullptr ? part->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// Anchors the rectangle and sets its offsets from the anchors' corners.
void Place(engine::RectTransform* rect, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
           engine::Vector2 pivot, engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
  if (rect == nullptr) return;
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->pivot(pivot);
  rect->offsetMin(offsetMin);
  rect->offsetMax(offsetMax);
}

}  // namespace

// Covers the base class and then each engine::Ref member of the bar. A newly added Ref has to be
// listed here too, or it is left out of the remapping.
void ProcedureGuideTopBar::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(canvasGroup_);
  remap(toggleButton_);
  remap(textContainer_);
  remap(numberContainer_);
  remap(answerContainer_);
  remap(answerButton1_);
  remap(answerButton2_);
  remap(answerDropdown_);
  remap(numberText_);
  remap(questionText_);
  remap(addOnContainer_);
  remap(teleportButton_);
  remap(moreInfoButton_);
  remap(externalLinkButton_);
  remap(helpButton_);
  remap(resourceWindowButton_);
}

// Entries are null before Draw, so users of the list check each one. LayOutAddOns and minHeight
// work from this list, so its order, not the order of creation in Draw, sets the places.
std::vector<engine::Button*> ProcedureGuideTopBar::AddOnButtons() const {
  return {teleportButton_.get(), moreInfoButton_.get(), externalLinkButton_.get(),
          resourceWindowButton_.get(), helpButton_.get()};
}

engine::Button* ProcedureGuideTopBar::AddOnButton(const std::string& name) const {
  for (engine::Button* button : AddOnButtons()) {
    if (button != nullptr && button->sceneObject()->name() == name) return button;
  }
  return nullptr;
}

void ProcedureGuideTopBar::Draw() {
  // The group is settled before RegisterWindow, because from then on the window manager can ask
  // for it through canvasGroup().
  canvasGroup_ = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = sceneObject()->AddComponent<engine::CanvasGroup>();
  // On the flat screen the bar is docked in the window manager's top band. In VR it stays
  // where the guide made it, in the middle of the view.
  if (UI::WindowManager* windows = UI::WindowManager::Instance();
      windows != nullptr && !engine::Application::isVR())
    windows->RegisterWindow(this);
  engine::Transform* root = transform();
  // A light face behind the bar, so its dark question text stays legible over the room.
  // In VR the bar floats in the view with no face: the face's canvas group is off.
  engine::Image* face = engine::UIFactory::CreateImage(root, "Background");
  Fill(*face, 0.0f);
  face->color(engine::Color(0.96f, 0.97f, 0.98f, 0.97f));
  auto* faceGroup = face->sceneObject()->AddComponent<engine::CanvasGroup>();
  if (engine::Application::isVR()) {
    faceGroup->alpha(0.0f);
    // Zero alpha alone would leave an invisible face that still catches pointer rays.
    faceGroup->blocksRaycasts(false);
  }
  toggleButton_ = MakeToggle(root);
  // The toggle opens the guide window, which hides the bar while it is open.
  toggleButton_->onClick.AddListener([] { ProcedureGuideWindowView::Get().Open(); });
  Show(toggleButton(), !engine::Application::isVR());
  textContainer_ = engine::UIFactory::CreateUIObject("Text Container", root)
                       ->GetComponent<engine::RectTransform>();
  engine::SceneObject* number =
      engine::UIFactory::CreateUIObject("Number", textContainer_->transform());
  numberContainer_ = number->GetComponent<engine::RectTransform>();
  numberText_ = engine::UIFactory::CreateText(number->transform(), "Text", "");
  questionText_ = engine::UIFactory::CreateText(textContainer_->transform(), "Label", "");
  engine::SceneObject* answers =
      engine::UIFactory::CreateUIObject("AnswerButtonContainer", textContainer_->transform());
  answerContainer_ = answers->GetComponent<engine::RectTransform>();
  answerButton1_ = MakeButton("AnswerButton1", answers->transform());
  answerButton2_ = MakeButton("AnswerButton2", answers->transform());
  engine::SceneObject* addOns = engine::UIFactory::CreateUIObject("AddOnContainer", root);
  addOnContainer_ = addOns->GetComponent<engine::RectTransform>();
  teleportButton_ = MakeAddOn(kTeleport, FontAwesomeSolidEnum::MAP_MARKER_ALT, addOns->transform());
  moreInfoButton_ = MakeAddOn(kMoreInfo, FontAwesomeSolidEnum::INFO_CIRCLE, addOns->transform());
  externalLinkButton_ =
      MakeAddOn(kExternalLink, FontAwesomeSolidEnum::EXTERNAL_LINK_ALT, addOns->transform());
  helpButton_ = MakeAddOn(kHelp, FontAwesomeSolidEnum::QUESTION_CIRCLE, addOns->transform());
  resourceWindowButton_ =
      MakeAddOn(kResourceWindow, FontAwesomeSolidEnum::WINDOW_MAXIMIZE, addOns->transform());
  QuorvantaDropdown::RegisterTemplate();
  engine::SceneObject* dropdown = engine::Instantiate(
      engine::Resources::LoadTemplate(QuorvantaDropdown::kTemplate), answers->transform());
  // Without an instance answerDropdown_ stays empty, which is why later uses of the dropdown check
  // it first.
  if (dropdown != nullptr) {
    dropdown->name("Dropdown");
    answerDropdown_ = dropdown->AddComponent<QuorvantaDropdown>();
    answerDropdown_->Initialize(nullptr, nullptr);
  }
  // The fresh controls are cleared before the transition, since the bar is made visible before
  // UpdateCurrentCard fills it. The dirty flag gives LateUpdate one layout pass, which also covers
  // a bar drawn with no current card, where UpdateCurrentCard returns before its own layout.
  Reset();
  isDirty_ = true;
  WindowTransition(true, true);
  UpdateCurrentCard();
}

void ProcedureGuideTopBar::Reset() {
  buttonsLoaded = false;
  for (QuorvantaButton* button : {answerButton1(), answerButton2()}) {
    if (button == nullptr) continue;
    // The same buttons serve every card. Without this, the next card's listener would join the old
    // one and a single click would run both.
    button->onClick.RemoveAllListeners();
    button->interactable(false);
    Show(button, false);
  }
  if (QuorvantaDropdown* dropdown = answerDropdown()) {
    dropdown->interactable(false);
    Show(dropdown, false);
  }
  for (engine::Button* button : AddOnButtons()) {
    if (button == nullptr) continue;
    button->onClick.RemoveAllListeners();
    Show(button, false);
  }
  answerButton1Color.clear();
  answerButton2Color.clear();
  highlightedOption = -1;
  dropdownAnswers.clear();
}

void ProcedureGuideTopBar::UpdateCurrentCard() {
  Reset();
  auto card = Current();
  if (card == nullptr) return;
  auto* translations = Globalization::GlobalizationController::Instance();
  if (numberText_) numberText_->text(std::to_string(card->stepNumber));
  if (questionText_) {
    const auto question = card->question();
    questionText_->text(
        translations->GetTranslation(card->id, "question", question->data.value_or("")));
  }
  const std::vector<std::string> choices = card->childAnswers();
  const WebPlatform::LevelMode mode = CurrentLevelMode();
  const int right = card->correctAnswerIndex();
  // Listeners hold the card weakly, so a button does not keep a card alive after the guide drops
  // it. If the card is gone by the time of the click, the click does nothing.
  std::weak_ptr<UIData> weak = card;
  const auto answer = [weak](int index) {
    return [weak, index] {
      if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock()))
        self->Answered(index);
    };
  };
  // A card without child answers gets a single Finish button. It reports -1, as there is no child
  // whose index it could give.
  if (choices.empty()) {
    answerButton1_->SetText(translations->GetTranslation("Finish"));
    answerButton1_->onClick.AddListener(answer(-1));
    answerButton1Color = "Highlight 1";
    answerButton1_->SetColor(StyleColor(answerButton1Color));
    Show(answerButton1(), true);
  } else if (choices.size() <= 2) {
    // Outside challenge mode the right answer is marked before the learner chooses.
    const std::string rightColor =
        mode == WebPlatform::LevelMode::challenge ? "Primary 1" : "Highlight 1";
    QuorvantaButton* buttons[] = {answerButton1(), answerButton2()};
    std::string* colors[] = {&answerButton1Color, &answerButton2Color};
    // With two choices and right = 1 outside challenge mode, the first button gets "Primary 1" and
    // the second "Highlight 1". In challenge mode, or when right is -1, both get "Primary 1", so
    // the colour gives nothing away.
    for (size_t i = 0; i < choices.size(); ++i) {
      buttons[i]->SetText(choices[i]);
      buttons[i]->onClick.AddListener(answer(static_cast<int>(i)));
      *colors[i] = right == static_cast<int>(i) ? rightColor : "Primary 1";
      buttons[i]->SetColor(StyleColor(*colors[i]));
      Show(buttons[i], true);
    }
  } else if (QuorvantaDropdown* dropdown = answerDropdown()) {
    std::vector<QuorvantaDropdown::DropdownOption> options;
    for (const std::string& choice : choices) {
      // Dropdown options answer with their text, whereas the buttons answer with an index.
      options.emplace_back(choice, [weak](const std::string& text) {
        if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock()))
          self->Answered(text);
      });
    }
    dropdown->SetDropdownOptions(std::move(options));
    dropdownAnswers = choices;
    // The dropdown marks the right answer in training mode alone, while the buttons mark it in
    // every mode but challenge. A negative index highlights nothing.
    if (mode == WebPlatform::LevelMode::training && right >= 0) {
      highlightedOption = right;
      dropdown->HighlightOption(right);
    }
    Show(dropdown, true);
  }
  // Add-ons are shown or hidden before the layout below, because the width of their strip decides
  // where the text container ends.
  ShowAddOns();
  EnableButtons();
  // Laid out at once, so that the controls stand at their own places from this frame on.
  SetLayoutHorizontal();
}

void ProcedureGuideTopBar::ShowAddOns() {
  auto card = Current();
  if (card == nullptr) return;
  // Old listeners are dropped first, so running this again for the same card does not double an
  // action. The action is built even when `has` is false but is then never attached, which is why
  // the lambdas below use target, tour and window without a null check.
  const auto offer = [](engine::Button* button, bool has, std::function<void()> action) {
    if (button == nullptr) return;
    button->onClick.RemoveAllListeners();
    if (has) button->onClick.AddListener(button, engine::Delegate<>(std::move(action)));
    Show(button, has);
  };
  const auto target = card->inspectionTargetPropertyData();
  offer(teleportButton_.get(), target && target->Exists(), [target] { target->TeleportTo(); });
  // The text is captured by value, as the click comes long after this local is gone.
  const std::string moreInfo = card->moreInfo();
  offer(moreInfoButton_.get(), !moreInfo.empty(), [moreInfo] {
    DialogManager::ShowAlert(moreInfo, kMoreInfoTitle,
                             FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::INFO));
  });
  const std::string link = card->externalLink();
  offer(externalLinkButton_.get(), !link.empty(),
        [link] { WebPlatform::OpenURLHelper::OpenURL(link); });
  const auto tour = card->interactionHelper();
  offer(helpButton_.get(), tour != nullptr, [tour] { tour->ShowInteractionHelper(); });
  const auto window = card->resourceWindowToggle();
  offer(resourceWindowButton_.get(), window != nullptr, [window] { window->OpenResourceWindow(); });
}

void ProcedureGuideTopBar::EnableButtons() {
  // Each call takes a new number, which makes earlier waits stale. If two calls come within half a
  // second, they start waits 1 and 2; wait 1 wakes, finds the counter at 2 and ends without
  // touching the controls.
  StartRoutine(EnableAfterWait(++enableGeneration_));
}

engine::Routine ProcedureGuideTopBar::EnableAfterWait(uint64_t generation) {
  co_await engine::Wait::Seconds(kEnableSeconds);
  if (generation != enableGeneration_) co_return;
  // The card is read after the wait, not before it, so a change of card or of buttonsEnabled in
  // the meantime counts.
  auto card = Current();
  const bool usable = card != nullptr && card->buttonsEnabled;
  if (answerButton1_) answerButton1_->interactable(usable);
  if (answerButton2_) answerButton2_->interactable(usable);
  if (answerDropdown_) answerDropdown_->interactable(usable);
  // Set even when the controls were just disabled: it says that their state is settled, not that
  // they can be used.
  buttonsLoaded = true;
}

void ProcedureGuideTopBar::WindowTransition(bool visible, bool snap) {
  // Stored before the manager is called: the call passes just the bar and `snap`, so the wanted
  // visibility can be read only through isVisible().
  visible_ = visible;
  if (UI::WindowManager* windows = UI::WindowManager::Instance();
      windows != nullptr && !engine::Application::isVR()) {
    windows->WindowTransition(this, snap);
  } else {
    sceneObject()->SetActive(visible);
  }
  if (visible) {
    // The two guide-bar tours the settings name, in order.
    const auto& settings = WebPlatform::PlatformSettings::current();
    TourService::StartTour(settings.guide_bar_tour_id);
    TourService::StartTour(settings.guide_bar_answers_tour_id);
  }
}

bool ProcedureGuideTopBar::Choose(const std::string& text) {
  for (QuorvantaButton* button : {answerButton1(), answerButton2()}) {
    // A matching text is not enough: a hidden button, or one still waiting to be enabled after a
    // card change, is passed over.
    if (button == nullptr || !button->sceneObject()->activeSelf() || !button->interactable())
      continue;
    // Compares the caption as displayed, so a last card is finished with the translated word, not
    // with "Finish" itself. If both buttons carry the same text, the first one answers.
    if (button->text && button->text->text() == text) {
      button->onClick.Invoke();
      return true;
    }
  }
  auto card = Current();
  QuorvantaDropdown* dropdown = answerDropdown();
  if (card == nullptr || dropdown == nullptr || !dropdown->sceneObject()->activeSelf())
    return false;
  for (const std::string& choice : dropdownAnswers) {
    if (choice == text) {
      card->Answered(text);
      return true;
    }
  }
  return false;
}

// The qualified call reaches the base behaviour's rectangle; an unqualified one would call this
// override again without end.
engine::RectTransform* ProcedureGuideTopBar::rectTransform() const {
  return engine::UIBehaviour::rectTransform();
}

WindowAlignment ProcedureGuideTopBar::windowAlignment() const {
  return engine::Application::isVR() ? WindowAlignment::MiddleCenter : WindowAlignment::Top;
}

float ProcedureGuideTopBar::minWidth() const {
  return engine::Application::isVR() ? 500.0f : -1.0f;
}

float ProcedureGuideTopBar::minHeight() const {
  if (!engine::Application::isVR()) return kFlatMinHeight;
  // The add-on strip stands upright in VR: the bar is at least as high as it, and as high
  // as its question's lines with the answer row under them (60).
  float shown = 0.0f;
  for (engine::Button* button : AddOnButtons())
    shown += Shown(button) ? 1.0f : 0.0f;
  const engine::Text* question = questionText();
  const float questionHeight = (question != nullptr ? question->preferredHeight() : 0.0f) + 60.0f;
  // With five add-ons shown and a question 100 high, the candidates are 200, 250 and 160, so the
  // result is 255. The added 5 is the gap under the bar: SetLayoutHorizontal takes it off the
  // height and raises the bar by it.
  return std::max({200.0f, kAddOnSize * shown, questionHeight}) + 5.0f;
}

void ProcedureGuideTopBar::LateUpdate() {
  if (!isDirty_) return;
  // Cleared before the layout, so a SetDirty call made during it is kept for the next frame.
  // Several calls within one frame cost one pass.
  isDirty_ = false;
  SetLayoutHorizontal();
}

float ProcedureGuideTopBar::LayOutAddOns(bool vr) {
  using engine::Vector2;
  // Shown buttons take the next place in strip order: a row leftwards-to-right on the flat
  // screen, a column downwards in VR.
  float offset = 0.0f;
  for (engine::Button* button : AddOnButtons()) {
    if (!Shown(button)) continue;
    if (vr) {
      // Measured down from the strip's top edge: the second shown button, at offset 50, spans -50
      // to -100.
      Place(RectOf(button), Vector2(0, 1), Vector2(1, 1), Vector2(0, 0.5f),
            Vector2(0, -offset - kAddOnSize), Vector2(0, -offset));
    } else {
      Place(RectOf(button), Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f), Vector2(offset, 0),
            Vector2(offset + kAddOnSize, 0));
    }
    offset += kAddOnSize;
  }
  // The result is the strip's width, not its length, in VR: the buttons are stacked there and
  // `offset` is the height. Three shown buttons give 150 on the flat screen and 50 in VR; none
  // give 0 in both.
  const float width = vr ? (offset > 0.0f ? kAddOnSize : 0.0f) : offset;
  if (engine::RectTransform* strip = addOnContainer_.get()) {
    if (vr) {
      Place(strip, Vector2(1, 0.5f), Vector2(1, 0.5f), Vector2(0.5f, 0.5f), Vector2(), Vector2());
      // Both anchors lie on one point, so sizeDelta is the size itself. With its centre 50 inside
      // the bar's right edge, a strip 50 wide covers the span from 75 to 25 units inside that
      // edge.
      strip->sizeDelta(Vector2(width, offset));
      strip->anchoredPosition(Vector2(-kAddOnSize, 0));
    } else {
      Place(strip, Vector2(1, 0), Vector2(1, 1), Vector2(1, 0.5f), Vector2(-width, 0), Vector2());
    }
  }
  return width;
}

void ProcedureGuideTopBar::SetLayoutHorizontal() {
  using engine::Vector2;
  const bool vr = engine::Application::isVR();
  Place(RectOf(toggleButton()), Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f), Vector2(0, 0),
        Vector2(kToggleWidth, 0));
  // The text container ends where the add-on strip begins.
  const float strip = LayOutAddOns(vr);
  // Two add-ons on the flat screen end the text 100 before the right edge; with none, a margin of
  // 8 remains. In VR it ends 100 before the edge with add-ons and 50 without.
  const float textRight = std::max(8.0f, vr ? strip + kAddOnSize : strip);
  Place(textContainer_.get(), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f),
        vr ? Vector2(8, 8) : Vector2(kToggleWidth, 8), Vector2(-textRight, -8));
  // In VR the answer row fills the lowest 45 units of the text container, so the number starts
  // above it.
  const float numberBottom = vr ? 50.0f : 0.0f;
  Place(numberContainer_.get(), Vector2(0, 0), Vector2(0, 1), Vector2(0, 0.5f),
        Vector2(0, numberBottom), Vector2(kNumberWidth, 0));
  Place(RectOf(numberText()), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(),
        Vector2());
  // The answer controls share the container by their minimum widths.
  QuorvantaButton* one = Shown(answerButton1()) ? answerButton1() : nullptr;
  // The second button is not handled on its own below, because UpdateCurrentCard fills the first
  // button before the second.
  QuorvantaButton* two = Shown(answerButton2()) ? answerButton2() : nullptr;
  QuorvantaDropdown* list = Shown(answerDropdown()) ? answerDropdown() : nullptr;
  float width = 0.0f;
  float questionRight = kQuestionRightInset;
  if (one != nullptr && two != nullptr) {
    const float m1 = one->minWidth();
    const float m2 = two->minWidth();
    width = m1 + 4.0f + m2;
    // Minimum widths of 100 and 196 give a width of 300 and a split at one third. The buttons stop
    // 2 short of the split on either side, which makes up the 4 counted in `width`. A sum that is
    // not positive falls back to halves, avoiding a division by zero.
    const float split = width > 0.0f ? m1 / width : 0.5f;
    Place(RectOf(one), Vector2(0, 0), Vector2(split, 1), Vector2(0.5f, 0.5f), Vector2(),
          Vector2(-2, 0));
    Place(RectOf(two), Vector2(split, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(2, 0),
          Vector2());
  } else if (one != nullptr) {
    width = one->minWidth();
    Place(RectOf(one), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(), Vector2());
  } else if (list != nullptr) {
    width = list->minWidth();
    Place(RectOf(list), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(), Vector2());
  }
  // VR puts the answers in a row 40 high under the question; the flat screen gives them a column
  // at the right, beside it.
  if (vr) {
    Place(answerContainer_.get(), Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 0), Vector2(5, 5),
          Vector2(-5, 45));
  } else {
    const float column = std::max(width, kAnswerMinWidth);
    Place(answerContainer_.get(), Vector2(1, 0), Vector2(1, 1), Vector2(1, 0.5f),
          Vector2(-kAnswerInset - column, 2), Vector2(-kAnswerInset, -2));
    // A column of 300 moves the question's end to 40 + 300 + 8 = 348 from the right edge. The
    // minimum column of 200 needs just 248, so the usual 250 stays.
    questionRight = std::max(kQuestionRightInset, kAnswerInset + column + kQuestionGap);
  }
  // The question ends before the answer column, which long answers widen.
  Place(RectOf(questionText()), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f),
        vr ? Vector2(40, 55) : Vector2(40, 2), vr ? Vector2(-40, -5) : Vector2(-questionRight, -2));
  if (vr) {
    Place(rectTransform(), Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(),
          Vector2());
    if (engine::RectTransform* rect = rectTransform()) {
      // The width first: the question's lines, and so the bar's height, follow from it.
      rect->sizeDelta(Vector2(minWidth() - 20.0f, 0.0f));
      // minHeight() measures the question, so it must be asked after the width and the text
      // container are set. A minimum height of 205 makes the bar 480 by 200.
      rect->sizeDelta(Vector2(minWidth() - 20.0f, minHeight() - 5.0f));
      rect->anchoredPosition(Vector2(0, 5));
    }
  } else {
    Place(rectTransform(), Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(), Vector2());
  }
}

}  // namespace Quorvanta::UI::ResourceUI
