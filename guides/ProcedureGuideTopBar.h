#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::UI::ResourceUI {

// The compact bar of a running procedure guide: the current card's number, question and
// answer controls (two buttons, or a dropdown for three answers or more). One per
// scenario, kept in ProcedureGuideWindowData::topBar until the guide state is reset.
class ProcedureGuideTopBar : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(ProcedureGuideTopBar)

  // The wait before a new card's controls follow its buttonsEnabled.
  static constexpr float kEnableSeconds = 0.5f;

  // False from the start of a card's display until its answer controls were enabled or
  // disabled for it.
  bool buttonsLoaded = false;
  // The window manager's running fade of the bar; -1 when none.
  int32_t activeTween = -1;
  // Last requested visibility.
  bool isVisible = false;

  QuorvantaButton* answerButton1() const { return answerButton1_.get(); }
  QuorvantaButton* answerButton2() const { return answerButton2_.get(); }
  QuorvantaDropdown* answerDropdown() const { return answerDropdown_.get(); }
  engine::Text* numberText() const { return numberText_.get(); }
  engine::Text* questionText() const { return questionText_.get(); }
  // The theme colours given to the answer buttons, and the dropdown's highlighted option
  // (-1 for none), as last shown.
  std::string answerButton1Color;
  std::string answerButton2Color;
  int32_t highlightedOption = -1;
  // The dropdown's answer texts as last shown.
  std::vector<std::string> dropdownAnswers;

  // Builds the parts and shows the current card.
  void Draw();
  // Shows the guide's current card: number, question and its answer controls.
  void UpdateCurrentCard();
  // Empties the card display: every control hidden, without actions, not usable.
  void Reset();
  // After the short wait the controls become usable exactly when the current card's
  // buttonsEnabled; the last started wait decides.
  void EnableButtons();
  void WindowTransition(bool visible, bool snap);
  // Answers the current card with a choice text as its control would: a button whose
  // text it is, or the dropdown's option. False when no shown control offers it.
  bool Choose(const std::string& text);

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Routine EnableAfterWait(uint64_t generation);

  engine::Ref<QuorvantaButton> answerButton1_;
  engine::Ref<QuorvantaButton> answerButton2_;
  engine::Ref<QuorvantaDropdown> answerDropdown_;
  engine::Ref<engine::Text> numberText_;
  engine::Ref<engine::Text> questionText_;
  uint64_t enableGeneration_ = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
