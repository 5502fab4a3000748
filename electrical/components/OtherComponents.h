#pragma once

#include <memory>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

class CumulativeDependentPhysicalProperty;
class DependentPhysicalProperty;

// A capacitor: a plain capacitance (read by the meter) that reads 0 while faulted and
// its former value again afterwards. The phase behind it (its "T1") is the weighted sum
// of what the definition links there plus the phase arriving through it.
class Capacitor : public ElectricalComponent {
 public:
  float cachedCapacitance = 0.0f;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A lamp: its intensity follows its current; lit (active) while its pd is above 0.1 V.
class ElectricLight : public ElectricalComponent {
 public:
  static constexpr float kLitPd = 0.1f;

 protected:
  void Setup() override;
};

// A door between two pressure zones: on each side ("in", "out") the pressure and the
// position collect what the definition links there; the side's `constant` passes the
// pressure on and its `volume` the position, both only while the door is open (active).
class Door : public Locale {
 public:
  std::shared_ptr<Locale> in;
  std::shared_ptr<Locale> out;

  void SetUpDiagramIcons() override;

 protected:
  void Setup() override;

 private:
  void Gate(float scale);
};

// A room: its cumulative pressure sums the contributions linked to it.
class Room : public Locale {
 protected:
  void Setup() override;
};

// A terminal at which traces end: reached as a sensing target it reports the path once,
// and it never passes a trace on to the terminals wired to it.
class GroundingBar : public Terminal {
 public:
  bool traceEndsHere() const override { return true; }
};

// A plain node that can hold a fault.
class FaultableLocale : public Locale {
 protected:
  void Setup() override;
};

// A plain node with the states normal, faulted and active, and no actions.
class ActiveFaultableLocale : public FaultableLocale {
 protected:
  void Setup() override;
};

// A node whose "Output" constant takes the "Input" constant while the memory is active
// and goes back to the value it had before when the memory leaves active.
class Memory : public Locale {
 public:
  std::shared_ptr<DependentPhysicalProperty> input;
  std::shared_ptr<PhysicalProperty> output;
  float SavedValue = 0.0f;

  void SaveOutputValue(float v) { SavedValue = v; }

 protected:
  void Setup() override;

 private:
  void OnStateChanged();
};

// A node exposing the activity's region as its `constant`: 1 for "za", otherwise 0,
// taken when the model is built.
class Region : public Locale {
 protected:
  void Setup() override;
};

// A region holding a pressure (a dependent property that the definition links).
class PressurizedRegion : public Locale {
 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
