/*
 * Creates the hidden host for a card record and passes its relabel requests on to the view that
 * the guide window holds for that record.
 */
#include "guides/procedure/GuideCardAddOnHost.h"

#include "guides/NewCardAddOnHost.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideWindowView.h"

namespace Quorvanta::UI::ResourceUI {

GuideCardAddOnHost* GuideCardAddOnHost::Create(const std::shared_ptr<GuideCardElementData>& card,
                                               ProcedureGuideWindowView* window) {
  return NewCardAddOnHost<GuideCardAddOnHost>("GuideCardAddOns", card, window);
}

void GuideCardAddOnHost::SetLabel() {
  if (window == nullptr || data == nullptr) return;
  // Without a drawn view for the card there is nothing to relabel.
  if (ProcedureGuideCardElementView* view = window->ViewOf(data.get())) {
    view->SetLabel();
    view->SetDirty();
  }
}

}  // namespace Quorvanta::UI::ResourceUI
