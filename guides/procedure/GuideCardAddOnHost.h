#pragma once

#include <memory>

#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI {

class GuideCardElementData;
class ProcedureGuideWindowView;

// A hidden element view bound to a guide card's record, so that the add-on editors of
// elements edit a card: they write to the record, and the card's drawn view in the guide
// window relabels when they refresh.
class GuideCardAddOnHost : public WindowElementView {
 public:
  QV_CLONEABLE(GuideCardAddOnHost)

  // A new host on its own inactive scene object.
  static GuideCardAddOnHost* Create(const std::shared_ptr<GuideCardElementData>& card,
                                    ProcedureGuideWindowView* window);

  // The card's drawn view takes the record's new state.
  void SetLabel() override;

  ProcedureGuideWindowView* window = nullptr;
};

}  // namespace Quorvanta::UI::ResourceUI
