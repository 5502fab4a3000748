#include "guides/procedure/ProcedureGuideModel.h"

#include "engine/runtime/PerWorld.h"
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
  model.onCallerRunEnded = [] {
    ProcedureGuideWindowData::window().reset();
    if (auto& bar = ProcedureGuideWindowData::topBar()) bar->WindowTransition(false, false);
  };
  model.onCurrentCardShown = [] {
    if (auto& bar = ProcedureGuideWindowData::topBar()) bar->UpdateCurrentCard();
  };
  return model;
}

struct ProcedureGuide {
  GuideModel model = MakeModel();
};

}  // namespace

GuideModel& ProcedureGuideModel::Get() {
  // Each world gets its own model: a new world starts without the old run, its cards or
  // a parameter source set while it lasted.
  static engine::PerWorld<ProcedureGuide> guide;
  return guide.Get().model;
}

}  // namespace Quorvanta::UI::ResourceUI
