#include "guides/ProcedureGuideCardElementData.h"

#include "core/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::UI::ResourceUI {

void ProcedureGuideCardElementData::SetAsActiveCard() {
  if (Json::JsonLoaderObject::finishedLoading()) {
    Activate();
    return;
  }
  std::shared_ptr<ProcedureGuideCardElementData> self =
      std::static_pointer_cast<ProcedureGuideCardElementData>(weak_from_this().lock());
  if (self == nullptr) {
    engine::Log::Warning("A procedure-guide card outside any guide cannot be made active");
    return;
  }
  Json::JsonLoaderObject::AddLoadingObject(
      Json::LoadingBucket::Bucket::PG,
      engine::Bind(self, &ProcedureGuideCardElementData::SetAsActiveCard));
}

void ProcedureGuideCardElementData::Activate() {
  // A card without a tool closes the open one; without an action object its answers are
  // usable at once. Tools, teleports, action objects and narration join with the guide.
  ToolManager::CloseActiveTool();
  EnableButtons(true);
}

void ProcedureGuideCardElementData::EnableButtons(bool enabled) {
  buttonsEnabled = enabled;
}

}  // namespace Quorvanta::UI::ResourceUI
