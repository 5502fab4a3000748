#include "guides/conversation/ConversationModel.h"

namespace Quorvanta::UI::ResourceUI {

GuideModel& ConversationModel::Get() {
  static GuideModel model(GuideRules{.kind = "conversation",
                                     .endWhenNoNextCard = true,
                                     .exclusiveCallerStart = false,
                                     .callerStartSearchesEmptyTarget = true,
                                     .skipInAssessment = true});
  return model;
}

}  // namespace Quorvanta::UI::ResourceUI
