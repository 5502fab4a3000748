#include "automation/GuideStepNumber.h"

#include "guides/ProcedureGuideWindowData.h"

namespace Quorvanta::Automation {

int32_t CurrentGuideStepNumber() {
  return static_cast<int32_t>(UI::ResourceUI::ProcedureGuideWindowData::activePath().size());
}

}  // namespace Quorvanta::Automation
