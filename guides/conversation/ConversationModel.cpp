#include "guides/conversation/ConversationModel.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

struct ConversationGuide {
  GuideModel model{GuideRules{.kind = "conversation",
                              .endWhenNoNextCard = true,
                              .exclusiveCallerStart = false,
                              .callerStartSearchesEmptyTarget = true,
                              .skipInAssessment = true}};
};

}  // namespace

GuideModel& ConversationModel::Get() {
  // Each world gets its own model: a new world starts without the old run, its cards or
  // a parameter source set while it lasted.
  static engine::PerWorld<ConversationGuide> guide;
  return guide.Get().model;
}

}  // namespace Quorvanta::UI::ResourceUI
