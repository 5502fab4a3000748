/*
 * Turns a stored icon record into an icon on the parent diagram plus a drawn face. Draw hands the
 * diagram a copy of the record's properties, takes back what the adding changed, installs the
 * write-back callback, then draws the face and asks for the wires. Record and icon find each other
 * by id alone, so iconView searches the diagram's list on every call.
 */
#include "diagrams/overlays/LocaleIconOverlayElementData.h"

#include "diagrams/DiagramElementView.h"
#include "diagrams/overlays/LocaleIconOverlayDrawnView.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/elements/image/OverlayDrawing.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The flag exists only to run the registration during static initialisation.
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

LocaleIconOverlayDrawnView* LocaleIconOverlayElementData::drawnView() const {
  return dynamic_cast<LocaleIconOverlayDrawnView*>(resourceElement.get());
}

void LocaleIconOverlayElementData::DrawFace() {
  if (isDrawn() || !contentParent) return;
  DrawOverlayView<LocaleIconOverlayDrawnView>(*this, contentParent.get());
}

void LocaleIconOverlayElementData::Draw() {
  // An icon with this record's id ends the call, so a repeated Draw adds no duplicate.
  if (iconView()) return;
  DiagramElementView* diagram = ParentDiagram(*this);
  if (!diagram) return;
  auto& icon = diagram->wireDiagram().AddLocaleIcon(propertyData, overlayPosition(), overlaySize(),
                                                    overlayRotation(), id);
  // The draw may rewrite the stored path to follow the GUID.
  propertyData = icon.properties;
  // Held weakly because the callback lives in the icon, which can outlast the record; a late write
  // is then dropped.
  const std::weak_ptr<UIData> record = weak_from_this();
  icon.onPropertyWritten = [record](const std::string& key, const PropertyDataPtr& entry) {
    const std::shared_ptr<UIData> stored = record.lock();
    if (!stored) return;
    if (entry)
      PropertyDataExtensions::SetPropertyData(stored->propertyData, entry);
    else
      PropertyDataExtensions::DeletePropertyData(stored->propertyData, key);
  };
  DrawFace();
  diagram->BuildWiresWhenReady();
}

}  // namespace Quorvanta::UI::ResourceUI
