#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class LatchingDependentPhysicalProperty;
class PhaseDifference;
class PressurizedRegion;
class ResistiveLoad;
class TickableDependentPhysicalProperty;

// A simple motor: runs (active) while its current is above 0.01 A; its speed eases towards
// its current. Faulted it takes 1e6 ohm (not when its resistance is 0); leaving the fault
// it takes the resistance it had when it first entered normal.
class Motor : public ElectricalComponent {
 public:
  static constexpr float kFaultedResistance = 1e6f;

  float cachedResistance = 0.0f;

  std::vector<std::array<float, 2>> terminalPos() override;
  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

  void OnEnterFault();
  void OnExitFault();

 protected:
  void Setup() override;
};

// A motor with a start and a run winding. It starts when the phase shift between the
// windings' second terminals is above 45 degrees and both carry more than 0.01 A, and
// runs until the shift falls to 20 degrees or the run winding's current to 0.01 A.
// Faulted, its resistance is multiplied by 1e4 (and divided again when it leaves). While
// playing, its speed's scale is 0 in normal, so the speed eases to 0 while it stands.
class TwoPhaseMotor : public Locale, public ITerminals {
 public:
  std::shared_ptr<ResistiveLoad> phase1;  // "Start"
  std::shared_ptr<ResistiveLoad> phase2;  // "Run"
  float cachedScalingFactor = 0.0f;

  // Start's T1, Start's T0, Run's T0, Run's T1.
  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  // The terminals keep their own nodes.
  void TerminalHasNode(const std::shared_ptr<Terminal>&, int32_t) override {}
  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A three-phase motor with its windings in wye: the windings' first terminals ("NC") form
// the star point, their second ones are the line terminals "L1", "L2", "L3". Each
// winding's resistance follows the motor's. It runs when the phase shift over the line
// terminals is above 45 degrees and every winding carries more than 0.01 A, and stops when
// the shift is below 45 degrees or any winding's current below 0.01 A.
class ThreePhaseWyeMotor : public Locale, public ITerminals {
 public:
  std::shared_ptr<ResistiveLoad> phase1;
  std::shared_ptr<ResistiveLoad> phase2;
  std::shared_ptr<ResistiveLoad> phase3;

  // "L1", "L2", "L3".
  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  void TerminalHasNode(const std::shared_ptr<Terminal>&, int32_t) override {}
  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A variable-capacity compressor: runs while every motor phase carries current. Its
// pressure latches the highest speed seen; the "High" region reads it, the "Low" region
// its negation. Energising the unloading valve ("PEV") drops the latch to 0 silently
// and remembers it; the next start with the valve de-energised restores it.
//
// Its active state is made without the bookkeeping of an added state: when its
// transition fires, the state's actions run but currentState stays normal (moving it
// with TransitionToState sets it as usual).
class DigitalCompressor : public Locale {
 public:
  std::shared_ptr<ResistiveLoad> motorPhase1;
  std::shared_ptr<ResistiveLoad> motorPhase2;
  std::shared_ptr<ResistiveLoad> motorPhase3;
  std::shared_ptr<ResistiveLoad> pev;
  std::shared_ptr<PressurizedRegion> lowSide;
  std::shared_ptr<PressurizedRegion> highSide;
  float cachedPressure = 0.0f;

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
