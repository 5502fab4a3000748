/*
 * Connects the window record of a conversation to the model that ConversationModel::Get() returns
 * for the current world; the record keeps the canvas, the face and its properties, while the run
 * lives in the model. The Initialize overloads hand the model this record together with a callback
 * for the base initialization, and Draw creates the window object, attaches its view and passes
 * the record on. Score, PercentComplete, SubmitScore and Reset act on the shared model whichever
 * record they are called on.
 */
#include "guides/conversation/ConversationWindowData.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowView.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The lambda runs during static initialization, which registers the record kind without an
// explicit call; the bool exists to give that call a place.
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

void ConversationWindowData::Initialize(std::function<void(float, const std::string&)> onCompleted,
                                        engine::Canvas* canvas_, engine::Texture* face,
                                        const std::string& answerId) {
  // Both references are stored before the start because drawing reads them from the record, so a
  // draw set off by the start already finds them.
  canvas = canvas_;
  customerFace = face;
  Initialize(std::move(onCompleted), answerId);
}

void ConversationWindowData::Draw() {
  if (UIDataPtr up = parent()) {
    if (auto* button = dynamic_cast<ResourceBarButtonView*>(up->resourceElement.get())) {
      up->hidden(true);
      button->SetHidden();
    }
  }
  // A record that already has its element returns here, so a repeated call makes no second window.
  // The bar button above is hidden first, in VR too.
  if (engine::Application::isVR() || resourceElement) return;
  ResourceWindowView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceWindowView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  made->name(label());
  auto* view = made->AddComponent<ConversationWindowView>();
  // Set before the view draws, so a lookup through the record during drawing already finds this
  // view.
  resourceElement = view;
  view->Draw(weak_from_this().lock());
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

void ConversationWindowData::GetIconImageData(IconCallback callback) const {
  UIData::GetIconImageData([callback](std::shared_ptr<ImageData> image) {
    callback(image ? std::move(image)
                   : FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::LIST_ALT));
  });
}

void ConversationWindowData::Reset() {
  ConversationModel::Get().Reset();
}

}  // namespace Quorvanta::UI::ResourceUI
