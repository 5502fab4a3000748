#pragma once

#include <string>

namespace Quorvanta::InteractionSystem {

// A request to take the learner to the inspection target of a location name, as an
// interaction's "Teleport" option makes it. The teleport menu handles it and installs its
// handler when its types register; with none installed the request does nothing.
class TeleportRequest {
 public:
  using Handler = bool (*)(const std::string& targetName);

  TeleportRequest() = delete;

  // False when nothing handled the request or no target has the name.
  static bool To(const std::string& targetName);
  static Handler& handler();
};

}  // namespace Quorvanta::InteractionSystem
