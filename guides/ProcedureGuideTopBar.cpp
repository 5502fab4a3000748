#include "guides/ProcedureGuideTopBar.h"

#include <memory>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"
#include "ui/TourService.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ProcedureGuideTopBar) {
  engine::RegisterClass<ProcedureGuideTopBar>("Quorvanta.UI.ResourceUI.ProcedureGuideTopBar",
                                              kSystemModule, registry);
}

namespace {

std::shared_ptr<GuideCardElementData> Current() {
  return std::dynamic_pointer_cast<GuideCardElementData>(ProcedureGuideModel::Get().currentCard());
}

QuorvantaButton* MakeButton(const char* name, engine::Transform* parent) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  engine::UIFactory::CreateText(object->transform(), QuorvantaButton::textRoute, "");
  return object->AddComponent<QuorvantaButton>();
}

void Show(engine::Component* control, bool shown) {
  if (control != nullptr) control->sceneObject()->SetActive(shown);
}

}  // namespace

void ProcedureGuideTopBar::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(answerButton1_);
  remap(answerButton2_);
  remap(answerDropdown_);
  remap(numberText_);
  remap(questionText_);
}

void ProcedureGuideTopBar::Draw() {
  engine::Transform* root = transform();
  numberText_ = engine::UIFactory::CreateText(root, "Number", "");
  questionText_ = engine::UIFactory::CreateText(root, "Question", "");
  engine::SceneObject* answers = engine::UIFactory::CreateUIObject("AnswerButtonContainer", root);
  answerButton1_ = MakeButton("AnswerButton1", answers->transform());
  answerButton2_ = MakeButton("AnswerButton2", answers->transform());
  QuorvantaDropdown::RegisterTemplate();
  engine::SceneObject* dropdown = engine::Instantiate(
      engine::Resources::LoadTemplate(QuorvantaDropdown::kTemplate), answers->transform());
  if (dropdown != nullptr) {
    dropdown->name("Dropdown");
    answerDropdown_ = dropdown->AddComponent<QuorvantaDropdown>();
    answerDropdown_->Initialize(nullptr, nullptr);
  }
  Reset();
  WindowTransition(true, true);
  UpdateCurrentCard();
}

void ProcedureGuideTopBar::Reset() {
  buttonsLoaded = false;
  for (QuorvantaButton* button : {answerButton1(), answerButton2()}) {
    if (button == nullptr) continue;
    button->onClick.RemoveAllListeners();
    button->interactable(false);
    Show(button, false);
  }
  if (QuorvantaDropdown* dropdown = answerDropdown()) {
    dropdown->interactable(false);
    Show(dropdown, false);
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
  std::weak_ptr<UIData> weak = card;
  const auto answer = [weak](int index) {
    return [weak, index] {
      if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock()))
        self->Answered(index);
    };
  };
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
      options.emplace_back(choice, [weak](const std::string& text) {
        if (auto self = std::dynamic_pointer_cast<GuideCardElementData>(weak.lock()))
          self->Answered(text);
      });
    }
    dropdown->SetDropdownOptions(std::move(options));
    dropdownAnswers = choices;
    if (mode == WebPlatform::LevelMode::training && right >= 0) {
      highlightedOption = right;
      dropdown->HighlightOption(right);
    }
    Show(dropdown, true);
  }
  EnableButtons();
}

void ProcedureGuideTopBar::EnableButtons() {
  StartRoutine(EnableAfterWait(++enableGeneration_));
}

engine::Routine ProcedureGuideTopBar::EnableAfterWait(uint64_t generation) {
  co_await engine::Wait::Seconds(kEnableSeconds);
  if (generation != enableGeneration_) co_return;
  auto card = Current();
  const bool usable = card != nullptr && card->buttonsEnabled;
  if (answerButton1_) answerButton1_->interactable(usable);
  if (answerButton2_) answerButton2_->interactable(usable);
  if (answerDropdown_) answerDropdown_->interactable(usable);
  buttonsLoaded = true;
}

void ProcedureGuideTopBar::WindowTransition(bool visible, bool snap) {
  (void)snap;
  isVisible = visible;
  sceneObject()->SetActive(visible);
  if (visible) {
    // The two guide-bar tours the settings name, in order.
    const auto& settings = WebPlatform::PlatformSettings::current();
    TourService::StartTour(settings.guide_bar_tour_id);
    TourService::StartTour(settings.guide_bar_answers_tour_id);
  }
}

bool ProcedureGuideTopBar::Choose(const std::string& text) {
  for (QuorvantaButton* button : {answerButton1(), answerButton2()}) {
    if (button == nullptr || !button->sceneObject()->activeSelf() || !button->interactable())
      continue;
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

}  // namespace Quorvanta::UI::ResourceUI
