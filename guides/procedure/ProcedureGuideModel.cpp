#include "guides/procedure/ProcedureGuideModel.h"

#include "guides/ProcedureGuideWindowData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

GuideModel MakeModel() {
  GuideModel model(GuideRules{.kind = "procedure guide",
                              .endWhenNoNextCard = false,
                              .exclusiveCallerStart = true,
                              .callerStartSearchesEmptyTarget = false,
                              .skipInAssessment = true});
  // The window record's view of the running guide follows the model's.
  model.onCallerRunEnded = [] { ProcedureGuideWindowData::window().reset(); };
  return model;
}

}  // namespace

GuideModel& ProcedureGuideModel::Get() {
  static GuideModel model = MakeModel();
  return model;
}

}  // namespace Quorvanta::UI::ResourceUI
