#pragma once

namespace Quorvanta::Electrical {

// Something the controller steps once per fixed time step.
class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};

}  // namespace Quorvanta::Electrical
