#pragma once

#include <memory>

#include "resource_ui/elements/WindowElementData.h"

namespace Quorvanta::UI::ResourceUI {

// One step of a procedure guide: a question card whose child cards are its answers. As a
// window element it carries add-ons (the tool it takes up, the action objects it is
// about). Only the activation of a card lives here so far; its stored keys, answers and
// views come with the guide model.
class ProcedureGuideCardElementData : public WindowElementData {
 public:
  // Whether the card's answer controls may be used.
  bool buttonsEnabled = false;

  // Makes the card the active one: at once when the scenario has finished loading;
  // otherwise the activation is queued in the loader's PG bucket, which the first-card
  // step runs. A card not held by a shared pointer cannot be queued and is skipped with a
  // warning.
  void SetAsActiveCard();
  void EnableButtons(bool enabled);

 private:
  void Activate();
};

}  // namespace Quorvanta::UI::ResourceUI
