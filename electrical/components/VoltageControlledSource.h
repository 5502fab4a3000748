#pragma once

#include <memory>

#include "electrical/components/Source.h"

namespace Quorvanta::Electrical {

// A source whose voltage is scaleFactor times the pd across another component (its
// master), taken from the master's first node towards its second. The solve stamps it
// as a controlled source; its own pd property is not used by the solve. The node type
// that makes it (a transformer's secondary, for example) sets master and scaleFactor.
class VoltageControlledSource : public Source {
 public:
  std::weak_ptr<ElectricalComponent> master;
  float scaleFactor = 0.0f;
};

}  // namespace Quorvanta::Electrical
