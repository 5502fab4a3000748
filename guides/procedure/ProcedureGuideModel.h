#pragma once

#include "guides/procedure/GuideModel.h"

namespace Quorvanta::UI::ResourceUI {

// The guide logic over the procedure guide's own state: one running guide at a time, a
// second start refused while one runs, a card without a next step on the path stays.
class ProcedureGuideModel {
 public:
  // The model of the current world, made afresh for each new world.
  static GuideModel& Get();
};

}  // namespace Quorvanta::UI::ResourceUI
