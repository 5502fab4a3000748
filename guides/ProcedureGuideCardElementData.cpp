/*
 * Links a question card to the procedure guide's model and top bar, and registers its record kind
 * during static initialisation. An activation asked for during loading is queued and enters
 * SetAsActiveCard again later.
 */
#include "guides/ProcedureGuideCardElementData.h"

#include <memory>

#include "core/ScenarioStages.h"
#include "engine/core/Log.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ProcedureGuideCardElementData>("ProcedureGuideCardElementData");
  return true;
}();
}  // namespace

GuideModel& ProcedureGuideCardElementData::guideModel() const {
  return ProcedureGuideModel::Get();
}

void ProcedureGuideCardElementData::EnableButtons(bool enabled) {
  GuideCardElementData::EnableButtons(enabled);
  // The flag is not passed on: after its wait the bar reads buttonsEnabled from the current card.
  if (auto& bar = ProcedureGuideWindowData::topBar()) bar->EnableButtons();
}

void ProcedureGuideCardElementData::SetAsActiveCard() {
  if (ScenarioStages::finishedLoading()) {
    Activate();
    return;
  }
  // lock() gives null when no shared pointer owns the card, leaving nothing to bind.
  auto self = std::static_pointer_cast<ProcedureGuideCardElementData>(weak_from_this().lock());
  if (self == nullptr) {
    engine::Log::Warning("A procedure-guide card outside any guide cannot be made active");
    return;
  }
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::PG,
      engine::Bind(self, &ProcedureGuideCardElementData::SetAsActiveCard));
}

}  // namespace Quorvanta::UI::ResourceUI
