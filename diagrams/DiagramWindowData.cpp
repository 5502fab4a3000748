#include "diagrams/DiagramWindowData.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/WindowKinds.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramWindowView) {
  engine::RegisterClass<DiagramWindowView>("Quorvanta.UI.ResourceUI.DiagramWindowView",
                                           kSystemModule, registry);
}

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<DiagramWindowData>("DiagramWindowData");
  return true;
}();
}  // namespace

void DiagramWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  WindowKinds::SetScrollLeft(*this, adminEditMode ? 35.0f : 10.0f);
}

void DiagramWindowView::CalculateLayoutInputHorizontal() {
  ResourceWindowView::CalculateLayoutInputHorizontal();
  minWidth(kMinWidth);
}

std::shared_ptr<ImageData> DiagramWindowData::icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PROJECT_DIAGRAM);
}

void DiagramWindowData::GetIconImageData(IconCallback callback) const {
  ResourceWindowData::GetIconImageData(
      [callback](std::shared_ptr<ImageData> image) { callback(image ? image : icon()); });
}

std::string DiagramWindowData::backgroundUrl() const {
  auto entry = GetPropertyData<StringPropertyData>("backgroundUrl");
  return entry && entry->data ? *entry->data : std::string();
}

void DiagramWindowData::backgroundUrl(const std::string& url) {
  SetPropertyData(std::make_shared<StringPropertyData>("backgroundUrl", url));
}

void DiagramWindowData::Draw() {
  WindowKinds::DrawWindow(*this, [](engine::SceneObject& made) -> ResourceWindowView* {
    return made.AddComponent<DiagramWindowView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
