#include "guides/conversation/ConversationWindowData.h"

#include <memory>

#include "guides/conversation/ConversationModel.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ConversationWindowData>("ConversationWindowData");
  return true;
}();
}  // namespace

bool ConversationWindowData::allowTTS() const {
  auto value = GetPropertyData<BoolPropertyData>("allowTTS");
  return value == nullptr || value->data;
}

void ConversationWindowData::allowTTS(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>("allowTTS", value));
}

void ConversationWindowData::Initialize() {
  ConversationModel::Get().StartAtLoad(shared_from_this(), [this] { UIData::Initialize(); });
}

void ConversationWindowData::Initialize(std::function<void(float, const std::string&)> onCompleted,
                                        const std::string& answerId) {
  ConversationModel::Get().StartForCaller(
      shared_from_this(), [this] { UIData::Initialize(); }, answerId, std::move(onCompleted));
}

float ConversationWindowData::Score() const {
  return ConversationModel::Get().Score();
}

float ConversationWindowData::PercentComplete() const {
  return ConversationModel::Get().PercentComplete();
}

void ConversationWindowData::UpdateAttempt() {
  ResourceWindowData::UpdateAttempt();
  // Only the running conversation reports.
  if (ConversationModel::Get().state().window.get() == this)
    ConversationModel::Get().UpdateAttempt();
}

void ConversationWindowData::SubmitScore() {
  ConversationModel::Get().SubmitScore();
}

void ConversationWindowData::Reset() {
  ConversationModel::Get().Reset();
}

}  // namespace Quorvanta::UI::ResourceUI
