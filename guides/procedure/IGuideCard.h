#pragma once

namespace Quorvanta::UI::ResourceUI {

// What a guide asks of its card records (guide cards and conversation cards): a card is
// also a record of the UI data and, to be scored, an assessable one.
class IGuideCard {
 public:
  virtual ~IGuideCard() = default;
  // Shows the card as the active one and starts its triggers (tool, teleport, narration).
  virtual void SetAsActiveCard() = 0;
  // Rewinds the card: its action objects go back to their start and its view hides.
  virtual void Traverse() {}
  // The card's depth in its guide: 1 for the top-level cards.
  virtual void SetStepNumber(int number) { (void)number; }
};

}  // namespace Quorvanta::UI::ResourceUI
