#include "diagrams/overlays/ProbeIconOverlayElementView.h"

#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::UI::ResourceUI {

void ProbeIconOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  IconOverlayElementView::Draw(std::move(record));
  LoadIcon();
}

void ProbeIconOverlayElementView::LoadIcon() {
  auto* record = dynamic_cast<ProbeIconOverlayElementData*>(data.get());
  if (!record || !icon) return;
  icon->text(SpriteTag(PictureName(record->tool(), record->probe(), record->probeIcon())));
}

void ProbeIconOverlayElementView::ShowIcon(bool shown) {
  if (icon && icon->sceneObject()) icon->sceneObject()->SetActive(shown);
}

bool ProbeIconOverlayElementView::iconShown() const {
  return icon && icon->sceneObject() && icon->sceneObject()->activeSelf();
}

std::string ProbeIconOverlayElementView::PictureName(const std::string& tool, int32_t probe,
                                                     int32_t probeIcon) {
  if (probeIcon >= 0)
    return static_cast<size_t>(probeIcon) < probeIconStrings.size()
               ? probeIconStrings[static_cast<size_t>(probeIcon)]
               : "";
  if (tool == "Multimeter" || tool == "Fluke87Multimeter" || tool == "multimeterFluke87" ||
      tool == "Fluke 87 Multimeter") {
    if (probe >= 0 && probe <= 2) return probeIconStrings[static_cast<size_t>(probe)];
    return "";
  }
  if (tool == "Receptacle Tester") return probeIconStrings[3];
  if (tool == "Voltage Tester") return probeIconStrings[4];
  return "";
}

std::string ProbeIconOverlayElementView::SpriteTag(const std::string& name) {
  return "<sprite=\"Probes\" name=\"" + name + "\">";
}

}  // namespace Quorvanta::UI::ResourceUI
