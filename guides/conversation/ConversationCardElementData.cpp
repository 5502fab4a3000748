/*
 * Registers the conversation card as a record kind and ties its cards to the conversation guide
 * model. EnableButtons lets the base change the controls first, then has the window's reply area
 * rebuilt from them.
 */
#include "guides/conversation/ConversationCardElementData.h"

#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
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

void ConversationCardElementData::EnableButtons(bool enabled) {
  GuideCardElementData::EnableButtons(enabled);
  // The reply area belongs to the current card, so other cards stop here. A guide without a
  // conversation window, or one not drawn yet, gives a null cast and skips the refresh.
  if (!isActiveCard()) return;
  auto window = std::dynamic_pointer_cast<ConversationWindowData>(guideModel().state().window);
  if (window == nullptr) return;
  if (auto* view = dynamic_cast<ConversationWindowView*>(window->resourceElement.get())) {
    view->RefreshReplyArea();
  }
}

std::string ConversationCardElementData::finishText() const {
  return Globalization::GlobalizationController::Instance()->GetTranslation("Finish");
}

}  // namespace Quorvanta::UI::ResourceUI
