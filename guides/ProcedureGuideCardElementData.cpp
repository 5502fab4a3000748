#include "guides/ProcedureGuideCardElementData.h"

#include <memory>

#include "core/JsonLoaderObject.h"
#include "engine/core/Log.h"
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

void ProcedureGuideCardElementData::SetAsActiveCard() {
  if (Json::JsonLoaderObject::finishedLoading()) {
    Activate();
    return;
  }
  auto self = std::static_pointer_cast<ProcedureGuideCardElementData>(weak_from_this().lock());
  if (self == nullptr) {
    engine::Log::Warning("A procedure-guide card outside any guide cannot be made active");
    return;
  }
  Json::JsonLoaderObject::AddLoadingObject(
      Json::LoadingBucket::Bucket::PG,
      engine::Bind(self, &ProcedureGuideCardElementData::SetAsActiveCard));
}

}  // namespace Quorvanta::UI::ResourceUI
