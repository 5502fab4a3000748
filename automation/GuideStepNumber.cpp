#include "automation/GuideStepNumber.h"

#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideModel.h"

namespace Quorvanta::Automation {

int32_t CurrentGuideStepNumber() {
  // The running guide's model keeps the path; the window record's list is the older
  // record of it, still read where no model runs.
  const auto& path = UI::ResourceUI::ProcedureGuideModel::Get().state().activePath;
  if (!path.empty()) return static_cast<int32_t>(path.size());
  return static_cast<int32_t>(UI::ResourceUI::ProcedureGuideWindowData::activePath().size());
}

}  // namespace Quorvanta::Automation
