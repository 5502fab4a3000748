#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace Quorvanta::App {

// The inspection camera of a play: its targets, the current one, the rig's pose, the
// camera events raised since Watch and the volumes of the occluded sounds.
class NavigationReport {
 public:
  using Json = nlohmann::ordered_json;

  // Starts recording the camera events of the bus.
  static void Watch();
  // Sets the camera's target by name and runs `step` until the flight and the volume
  // changes it caused have ended. False (nothing changes) without camera or target.
  static bool Goto(const std::string& name, const std::function<void()>& step);
  static Json Gather();
  static void WriteText(const Json& navigation, std::ostream& out);
  // The line of a "--goto": where the flight left the camera, before any learner step.
  static void WriteGotoText(const Json& went, std::ostream& out);
};

}  // namespace Quorvanta::App
