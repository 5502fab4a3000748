#pragma once

#include <cstdint>

#include "engine/ui/UIBehaviour.h"

namespace Quorvanta::UI::ResourceUI {

// The compact bar of a running procedure guide: the current card's number, question and
// answer controls. One per scenario, kept in ProcedureGuideWindowData::topBar until the
// guide state is reset; its parts come with the guide views.
class ProcedureGuideTopBar : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(ProcedureGuideTopBar)

  // False from the start of a card's display until its answer controls were enabled or
  // disabled for it.
  bool buttonsLoaded = false;
  // The window manager's running fade of the bar; -1 when none.
  int32_t activeTween = -1;
};

}  // namespace Quorvanta::UI::ResourceUI
