#pragma once

#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

// The pd of a two-terminal component, refreshed from the solved circuit after every values
// solve (the controller's ReadingTable, just before updateElectricalValues).
class Pd : public PhysicalProperty {
 public:
  using PhysicalProperty::PhysicalProperty;
  // Takes the solved value with SetValue, so a move of 0.001 or less stays silent.
  void Refresh();

 protected:
  void Created() override;
};

// The current through a component, refreshed like Pd.
class Current : public PhysicalProperty {
 public:
  using PhysicalProperty::PhysicalProperty;
  void Refresh();

 protected:
  void Created() override;
};

// The potential of a terminal: read from the solved node potentials at every read; a
// solve raises no event.
class Potential : public PhysicalProperty {
 public:
  using PhysicalProperty::PhysicalProperty;
  float GetValue() const override;
};

// A resistance: every SetValue asks for a values re-solve, also when the value did not
// move enough to announce a change.
class Resistance : public PhysicalProperty {
 public:
  using PhysicalProperty::PhysicalProperty;
  void SetValue(float val) override;
};

}  // namespace Quorvanta::Electrical
