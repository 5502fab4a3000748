/*
 * Looks up a target by name in the inspection camera's list, makes it the inspected object and
 * then refreshes the menu from the camera, which stays the single source for both.
 */
#include "navigation/TeleporterMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::ViewHandling {

bool TeleporterMenu::TeleportTo(const std::string& targetName) {
  InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return false;
  InspectionTarget* found = nullptr;
  for (const auto& target : camera->targets) {
    // The first match in list order wins, whichever of the two names it matches.
    if (target && (target->name() == targetName || target->LocationName == targetName)) {
      found = target.get();
      break;
    }
  }
  if (found == nullptr) {
    engine::Log::Warning("No inspection target is named " + targetName);
    return false;
  }
  if (camera->InspectorObject() != found) camera->InspectorObject(found);
  // The menu is optional: the camera has moved even if none is found.
  if (auto* menu = engine::FindObjectOfType<TeleporterMenu>()) menu->UpdateMenu();
  return true;
}

void TeleporterMenu::UpdateMenu() {
  // Emptied before the camera check, so without a camera the menu shows nothing instead of old
  // entries.
  options.clear();
  locationText.clear();
  InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return;
  for (const auto& target : camera->targets) {
    if (target) options.push_back(target->LocationName);
  }
  if (InspectionTarget* at = camera->InspectorObject()) locationText = at->LocationName;
}

}  // namespace Quorvanta::ViewHandling
