#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/definition/Connections.h"
#include "electrical/definition/ControllerRecords.h"
#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/LocaleDatum.h"
#include "engine/core/Guid.h"

namespace Quorvanta {

// The electrical model of a scene as stored. Nodes are addressed by index path:
// positions in `locales` first, then in `parametricLocales` (offset by the number of
// `locales` entries), then child positions. Entries of the lists may be null in a
// document; readers skip them.
class SystemDefinition {
 public:
  std::vector<std::shared_ptr<Electrical::LocaleDatum>> locales;
  std::vector<std::shared_ptr<Electrical::ParametricLocaleDatum>> parametricLocales;
  std::vector<Electrical::LocaleConnection> localeConnections;
  std::vector<Electrical::PropertyConnection> propertyConnections;
  // The appliance control board, when the model has one.
  std::shared_ptr<Electrical::ControllerDatum> controller;
  std::vector<std::shared_ptr<Electrical::EMSPrefabInstance>> prefabs;
  // Index path of the terminal whose node is the reference node 0.
  std::vector<int32_t> groundTerminal;
  std::string _groundTerminalGuid;

  engine::Guid GroundTerminalGuid() const;
  void GroundTerminalGuid(const engine::Guid& value);
};

}  // namespace Quorvanta
