#include "guides/conversation/ConversationCardElementData.h"

#include "guides/conversation/ConversationModel.h"
#include "resource_ui/UIDataFormat.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ConversationCardElementData>("ConversationCardElementData");
  return true;
}();
}  // namespace

GuideModel& ConversationCardElementData::guideModel() const {
  return ConversationModel::Get();
}

std::string ConversationCardElementData::finishText() const {
  return Globalization::GlobalizationController::Instance()->GetTranslation("Finish");
}

}  // namespace Quorvanta::UI::ResourceUI
