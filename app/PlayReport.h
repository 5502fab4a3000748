#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace Quorvanta::App {

// What a played scenario loaded, gathered from the running world once the load has
// ended: the scene, its objects and components, the documents, the attempts sent to the
// host page and the solved electrical model.
class PlayReport {
 public:
  using Json = nlohmann::ordered_json;

  // Gathers the report from the current world.
  static Json Gather(const std::string& learningResourceId, bool finished, int32_t frames);
  // The report as text for people.
  static void WriteText(const Json& report, std::ostream& out);
  // The solved model: every node, depth first, with its state and properties.
  static Json Model();
  // The technician's readings across the model's components.
  static Json Readings();
  // The scripts run in the host page (the attempts sent to it), in order.
  static Json HostPageCalls();
  // How the launcher started the play: its mode, the page's messages as judged, the
  // launch record and the user agent (the lists shown, in native mode, come from the
  // caller).
  static Json Launcher(const std::string& mode);
  static void WriteLauncherText(const Json& launcher, std::ostream& out);
};

}  // namespace Quorvanta::App
