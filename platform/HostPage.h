#pragma once

#include <string>

namespace Quorvanta::WebPlatform {

// The page that hosts the simulator, as the running scenario reaches it: a script run in
// the page, the frame path attempts are posted to, and the return from a simulation. The launcher's
// web view implements it and installs the lookup when its types register; with none installed there
// is no page.
class HostPage {
 public:
  using Finder = HostPage* (*)();

  virtual ~HostPage() = default;

  // Runs the script in the loaded page; no result is awaited.
  virtual void EvaluateJavaScript(const std::string& script) = 0;
  // The frame path attempts are posted to; "" for none.
  virtual std::string scormAttemptPath() = 0;
  // Back from a simulation: the page is shown again and told that the simulation ended.
  virtual void UnloadSimulation() = 0;

  // The host page of the process, or null.
  static HostPage* Find();
  static Finder& finder();
};

}  // namespace Quorvanta::WebPlatform
