#include "diagrams/overlays/LocaleIconOverlayElementData.h"

#include "diagrams/DiagramElementView.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<LocaleIconOverlayElementData>("LocaleIconOverlayElementData");
  return true;
}();

DiagramElementView* ParentDiagram(const UIData& record) {
  auto parentRecord = record.parent();
  return parentRecord ? dynamic_cast<DiagramElementView*>(parentRecord->resourceElement.get())
                      : nullptr;
}
}  // namespace

LocaleIconOverlayElementView* LocaleIconOverlayElementData::iconView() const {
  DiagramElementView* diagram = ParentDiagram(*this);
  if (!diagram) return nullptr;
  for (auto& icon : diagram->wireDiagram().localeOverlays) {
    if (icon->recordId == id) return icon.get();
  }
  return nullptr;
}

void LocaleIconOverlayElementData::Draw() {
  if (iconView()) return;
  DiagramElementView* diagram = ParentDiagram(*this);
  if (!diagram) return;
  auto& icon = diagram->wireDiagram().AddLocaleIcon(propertyData, overlayPosition(), overlaySize(),
                                                    overlayRotation(), id);
  // The draw may rewrite the stored path to follow the GUID.
  propertyData = icon.properties;
  diagram->BuildWiresWhenReady();
}

}  // namespace Quorvanta::UI::ResourceUI
