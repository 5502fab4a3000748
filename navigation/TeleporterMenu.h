#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Quorvanta::ViewHandling {

class InspectionTarget;

// The teleport menu of the inspection camera: its options are the camera's targets and its
// location text names the one the camera is at.
class TeleporterMenu : public engine::Behaviour {
 public:
  QV_CLONEABLE(TeleporterMenu)

  // The location names offered, in the camera's target order.
  std::vector<std::string> options;
  // The location the camera is at.
  std::string locationText;

  // Moves the inspection camera to the target whose scene object (or location) has that
  // name, unless it is already there, and updates the menu. False when there is no camera
  // or no such target.
  static bool TeleportTo(const std::string& targetName);
  // Rebuilds the options and the location text from the camera.
  void UpdateMenu();
};

}  // namespace Quorvanta::ViewHandling
