#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/shell/IWindow.h"

namespace Quorvanta::UI::ResourceUI {

// The compact bar of a running procedure guide: the current card's number, question,
// answer controls (two buttons, or a dropdown for three answers or more) and the card's
// add-on buttons (teleport, more info, link, tour, window) at its right end. One per
// scenario, kept in ProcedureGuideWindowData::topBar until the guide state is reset. On the
// flat screen it is docked in the window manager's top band; its toggle opens the guide
// window.
class ProcedureGuideTopBar : public engine::UIBehaviour, public IWindow {
 public:
  QV_CLONEABLE(ProcedureGuideTopBar)

  // The wait before a new card's controls follow its buttonsEnabled.
  static constexpr float kEnableSeconds = 0.5f;
  // Flat-screen sizes of the layout, canvas units.
  static constexpr float kFlatMinHeight = 55.0f;
  static constexpr float kToggleWidth = 50.0f;
  static constexpr float kNumberWidth = 35.0f;
  static constexpr float kAnswerInset = 40.0f;
  static constexpr float kAnswerMinWidth = 200.0f;
  static constexpr float kQuestionRightInset = 250.0f;
  // Least space between the question and the answer column.
  static constexpr float kQuestionGap = 8.0f;
  // Side of one add-on button; the strip is one button per shown add-on long.
  static constexpr float kAddOnSize = 50.0f;
  // The add-on buttons' child names under "AddOnContainer".
  static constexpr const char* kTeleport = "Teleport";
  static constexpr const char* kMoreInfo = "More Info";
  static constexpr const char* kExternalLink = "External Link";
  static constexpr const char* kHelp = "Help";
  static constexpr const char* kResourceWindow = "Resource Window";
  // The title of the alert the more-info button shows.
  static constexpr const char* kMoreInfoTitle = "More Information";

  // False from the start of a card's display until its answer controls were enabled or
  // disabled for it.
  bool buttonsLoaded = false;

  QuorvantaButton* answerButton1() const { return answerButton1_.get(); }
  QuorvantaButton* answerButton2() const { return answerButton2_.get(); }
  QuorvantaDropdown* answerDropdown() const { return answerDropdown_.get(); }
  QuorvantaButton* toggleButton() const { return toggleButton_.get(); }
  engine::Text* numberText() const { return numberText_.get(); }
  engine::Text* questionText() const { return questionText_.get(); }
  engine::RectTransform* answerButtonContainer() const { return answerContainer_.get(); }
  engine::RectTransform* addOnContainer() const { return addOnContainer_.get(); }
  engine::RectTransform* textContainer() const { return textContainer_.get(); }
  // The add-on buttons in strip order: teleport, more info, link, window, tour.
  std::vector<engine::Button*> AddOnButtons() const;
  // The add-on button of that child name, or null.
  engine::Button* AddOnButton(const std::string& name) const;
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
  // Places the parts: toggle, number, question and answer controls side by side.
  void SetLayoutHorizontal();

  // The window manager's view of the bar.
  engine::RectTransform* rectTransform() const override;
  engine::CanvasGroup* canvasGroup() const override { return canvasGroup_.get(); }
  WindowAlignment windowAlignment() const override;
  float minWidth() const override;
  float minHeight() const override;
  // Last requested visibility.
  bool isVisible() const override { return visible_; }
  bool isVRLocked() const override { return false; }
  int32_t activeTween() const override { return activeTween_; }
  void activeTween(int32_t value) override { activeTween_ = value; }
  void SetDirty() override { isDirty_ = true; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void LateUpdate() override;

 private:
  engine::Routine EnableAfterWait(uint64_t generation);
  // Gives each add-on button the current card's action, shown exactly when it has one.
  void ShowAddOns();
  // Places the shown add-on buttons side by side and gives the strip's length.
  float LayOutAddOns(bool vr);

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<QuorvantaButton> toggleButton_;
  engine::Ref<engine::RectTransform> textContainer_;
  engine::Ref<engine::RectTransform> numberContainer_;
  engine::Ref<engine::RectTransform> answerContainer_;
  engine::Ref<QuorvantaButton> answerButton1_;
  engine::Ref<QuorvantaButton> answerButton2_;
  engine::Ref<QuorvantaDropdown> answerDropdown_;
  engine::Ref<engine::Text> numberText_;
  engine::Ref<engine::Text> questionText_;
  engine::Ref<engine::RectTransform> addOnContainer_;
  engine::Ref<engine::Button> teleportButton_;
  engine::Ref<engine::Button> moreInfoButton_;
  engine::Ref<engine::Button> externalLinkButton_;
  engine::Ref<engine::Button> helpButton_;
  engine::Ref<engine::Button> resourceWindowButton_;
  uint64_t enableGeneration_ = 0;
  int32_t activeTween_ = -1;
  bool isDirty_ = false;
  bool visible_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
