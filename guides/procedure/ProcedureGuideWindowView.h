#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/GuideModel.h"

namespace Quorvanta::UI::ResourceUI {

// How a drawn card shows in the learner's column.
enum class GuideCardViewState { Pending, Current, Answered };

const char* ToString(GuideCardViewState state);

// One card of the learner's column: its text, state and rectangle (x of its centre, y of
// its top edge, both from the top centre of the window content).
struct GuideCardViewLayout {
  std::shared_ptr<GuideCardElementData> card;
  std::string label;
  GuideCardViewState state = GuideCardViewState::Pending;
  float x = 0, y = 0, width = 0, height = 0, alpha = 0;
};

// The answer controls a card offers: "Finish" alone at an end card, one or two buttons,
// or a dropdown of every choice for three and more.
struct GuideCardControls {
  bool dropdown = false;
  std::vector<std::string> texts;
};

struct GuideFooter {
  int correct = 0;
  int incorrect = 0;
  int unanswered = 0;
};

// The flat-screen window of the running procedure guide: the walked cards in one column,
// the current one expanded with its answer controls, and a footer counting the cards of
// the correct path answered right, wrong and not yet. Opening it hides the guide's top
// bar, closing it shows the bar again. One per engine world.
class ProcedureGuideWindowView {
 public:
  static constexpr float kCardWidth = 280.0f;
  static constexpr float kSpacing = 5.0f;
  static constexpr float kFontSize = 18.0f;

  static ProcedureGuideWindowView& Get();

  bool isVisible() const { return visible_; }
  void Open();
  void Close();
  // Closes without touching the top bar (the guide state was reset).
  void Reset() { visible_ = false; }

  static GuideCardControls Controls(const GuideCardElementData& card);
  // The drawn cards (the walked path, then the rest of the correct path) laid out.
  static std::vector<GuideCardViewLayout> Layout(GuideModel& model);
  static GuideFooter Footer(GuideModel& model);
  // Answers the current card with the control that shows `text`, as a click would. False
  // when the window is closed, the controls are not usable or none shows the text.
  bool Choose(GuideModel& model, const std::string& text);

 private:
  bool visible_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
