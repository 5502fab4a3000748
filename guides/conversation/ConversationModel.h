#pragma once

#include "guides/procedure/GuideModel.h"

namespace Quorvanta::UI::ResourceUI {

// The guide logic over the conversation's own state, so that a conversation and a
// procedure guide run side by side. A caller's start with no target searches one as at
// load; a later start replaces the running conversation; a card without a next step on
// the path ends the conversation.
class ConversationModel {
 public:
  // The model of the current world, made afresh for each new world.
  static GuideModel& Get();
};

}  // namespace Quorvanta::UI::ResourceUI
