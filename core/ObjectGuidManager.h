#pragma once

#include <tsl/ordered_map.h>

#include <optional>
#include <string>

#include "core/IObjectGuidHolder.h"

namespace Quorvanta {

// Keeps the GUIDs of the open scene's holders unique. The map belongs to one scene: the
// first validation after the active scene's name changes starts it afresh (and so does a
// new engine world).
class ObjectGuidManager {
 public:
  using GuidMap = tsl::ordered_map<std::string, const IObjectGuidHolder*>;
  // The name of the scene whose identifiers are held, and the identifiers in use.
  static std::string& sceneName();
  static std::optional<GuidMap>& usedGuids();

  // Keeps `id` when it is a GUID text that no other holder uses (registering it for
  // `holder`); otherwise replaces it with a new random GUID text (36 characters) and
  // registers that.
  static void ValidateID(std::string& id, const IObjectGuidHolder* holder);
};

}  // namespace Quorvanta
