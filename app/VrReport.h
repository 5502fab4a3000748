#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace Quorvanta::App {

// The VR rig of a play with --vr: made before the launch, moved by --goto, and reported as
// `vr`: the rig's pose and scale, the headset fades run, whether the arc may teleport, the
// wrist display, the tool belt's slots and the eye-texture resolution scale.
class VrReport {
 public:
  using Json = nlohmann::ordered_json;

  static void SpawnRig();
  // Once the scenario is in: the belt takes the scenario's tools (the rig came before
  // them).
  static void AfterLoad();
  // Teleports the rig to the standing place of the target with that name and runs `step`
  // until the fade has ended. False (nothing moves) without rig, list or target.
  static bool Goto(const std::string& name, const std::function<void()>& step);
  static Json Gather();
  static void WriteText(const Json& vr, std::ostream& out);
};

}  // namespace Quorvanta::App
