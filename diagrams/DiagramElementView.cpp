#include "diagrams/DiagramElementView.h"

#include "core/AdminController.h"
#include "core/JsonLoaderObject.h"
#include "core/SystemModule.h"
#include "diagrams/DiagramElementData.h"
#include "electrical/SystemController.h"
#include "electrical/model/DiagramTheme.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramElementView) {
  engine::RegisterClass<DiagramElementView>("Quorvanta.UI.ResourceUI.DiagramElementView",
                                            kSystemModule, registry);
}

namespace {
// The model's diagram colours take the theme's second highlight, read when first used.
const bool themeInstalled = [] {
  Electrical::DiagramTheme::SetHighlight2Provider(
      [] { return StyleManager::highlight2().GetColor(); });
  return true;
}();

bool AdminEditMode() {
  AdminController* admin = AdminController::Instance();
  return admin != nullptr && admin->adminEditMode();
}
}  // namespace

DiagramElementView::DiagramElementView() : diagram_(std::make_unique<WireDiagram>()) {}

DiagramElementView::DiagramElementView(const DiagramElementView& other)
    : ImageElementView(other), diagram_(std::make_unique<WireDiagram>()) {}

DiagramElementView::~DiagramElementView() = default;

void DiagramElementView::DrawWhenSystemReady(const std::shared_ptr<UIData>& record) {
  pendingRecord_ = record;
  auto* controller = Electrical::SystemController::Instance();
  if (controller && controller->systemReady) {
    WaitForSystemAndDraw();
    return;
  }
  if (!controller) return;
  // Scoped: a destroyed view is not drawn by a later readiness signal.
  systemReady_ = controller->onSystemReady.Connect(engine::Delegate<>([this] {
    if (!systemDrawn_) WaitForSystemAndDraw();
  }));
}

void DiagramElementView::WaitForSystemAndDraw() {
  if (auto record = pendingRecord_.lock()) Draw(record);
}

void DiagramElementView::Draw(std::shared_ptr<UIData> record) {
  ImageElementView::Draw(record);
  systemDrawn_ = true;
  diagram_->highlightColor = StyleManager::highlight1().GetColor();
  diagram_->SetOverlayGridSize(overlayGridSize());
  if (url().empty() && image) image->color(engine::Color(0.5f, 0.5f, 0.5f, 1));
  if (OverlayContainer* container = overlayContainer()) {
    for (int order = 0; order < 5; ++order)
      container->AddLayer(kLayers[order], order);
  }
  diagram_->waitingForIcons = true;
  for (const auto& child : record ? record->children() : std::vector<UIDataPtr>{}) {
    if (child) child->Draw(contentParent.get(), false);
  }
  OnAdminEditMode(AdminEditMode());
  // A diagram without icons builds its wires at once; otherwise the last icon drawn does.
  BuildWiresWhenReady();
}

void DiagramElementView::Update() {
  ImageElementView::Update();
  if (!systemDrawn_) return;
  diagram_->SetOverlayGridSize(overlayGridSize());
  if (!wiresBuilt_) {
    auto* record = dynamic_cast<DiagramElementData*>(data.get());
    if (!record || !record->localesDrawn()) return;
    diagram_->waitingForIcons = false;
    // The element's own list only: wire records of a scenario override are not built.
    diagram_->BuildWires(record->propertyData);
    wiresBuilt_ = true;
  }
  diagram_->Update();
  if (!Json::JsonLoaderObject::finishedLoading()) return;
  float w = 0;
  float h = 0;
  if (image) {
    if (auto* rect = image->rectTransform()) {
      w = rect->rect().width;
      h = rect->rect().height;
    }
  }
  diagram_->AnimateWires(engine::Time::timeAsDouble(), w, h, AdminEditMode());
}

bool DiagramElementView::BuildWiresWhenReady() {
  if (wiresBuilt_) return true;
  auto* record = dynamic_cast<DiagramElementData*>(data.get());
  if (!systemDrawn_ || !record || !record->localesDrawn()) return false;
  diagram_->waitingForIcons = false;
  // The element's own list only: wire records of a scenario override are not built.
  diagram_->BuildWires(record->propertyData);
  wiresBuilt_ = true;
  return true;
}

void DiagramElementView::LateUpdate() {
  ImageElementView::LateUpdate();
  if (Json::JsonLoaderObject::finishedLoading()) diagram_->RedrawDiagramWires();
}

void DiagramElementView::OnDestroy() {
  systemReady_.Disconnect();
  diagram_ = std::make_unique<WireDiagram>();
  ImageElementView::OnDestroy();
}

}  // namespace Quorvanta::UI::ResourceUI
