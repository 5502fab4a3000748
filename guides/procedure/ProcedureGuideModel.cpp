#include "guides/procedure/ProcedureGuideModel.h"

namespace Quorvanta::UI::ResourceUI {

GuideModel& ProcedureGuideModel::Get() {
  static GuideModel model(GuideRules{.kind = "procedure guide",
                                     .endWhenNoNextCard = false,
                                     .exclusiveCallerStart = true,
                                     .callerStartSearchesEmptyTarget = false,
                                     .skipInAssessment = true});
  return model;
}

}  // namespace Quorvanta::UI::ResourceUI
