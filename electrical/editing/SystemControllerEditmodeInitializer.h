#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::Electrical {

// The authoring tool's companion of a scene's model: remembers that the definition changed
// outside play and should be saved. Never stored with the scene.
class SystemControllerEditmodeInitializer : public engine::Behaviour {
 public:
  // Marks the definition for saving, stamped with the latest edit time.
  void JsonDirty() {
    jsonDirty = true;
    lastSaveRequest = latestTime;
  }
  bool isJsonDirty() const { return jsonDirty; }

  bool initialized = false;
  double lastSaveRequest = 0.0;

 private:
  double latestTime = 0.0;
  float timeout = 2.0f;
  bool jsonDirty = false;
};

}  // namespace Quorvanta::Electrical
