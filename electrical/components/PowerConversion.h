#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/Source.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class ResistiveLoad;
class VoltageControlledSource;

// A transformer: the "Secondary" is a voltage-controlled source mastered by the "Primary"
// load, its voltage `constant` (the ratio, 0.1 by default) times the pd across the
// primary. The primary's resistance follows the transformer's. Faulted, the secondary
// gives 0 V; leaving the fault the ratio is `constant` again. A change of the ratio asks
// for a values solve. The secondary's pd mirrors the solved pd across its terminals.
class Transformer : public Locale, public ITerminals {
 public:
  static constexpr float kDefaultRatio = 0.1f;

  std::shared_ptr<ResistiveLoad> primary;
  std::shared_ptr<VoltageControlledSource> secondary;
  float cachedPd = 0.0f;

  // The primary's terminals, then the secondary's.
  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  void TerminalHasNode(const std::shared_ptr<Terminal>&, int32_t) override {}
  void SetUpDiagramIcons() override;
  // A `constant` put in place by the definition takes over the ratio.
  void ReplaceProperty(Measurable m) override;

 protected:
  void Setup() override;

 private:
  void FollowRatio(const std::shared_ptr<PhysicalProperty>& ratio);
  void OnRatioChanged(float ratio);
  void MirrorSecondaryPd();
  bool faulted_ = false;
};

// An inverter: the DC power linked to its `power` sets the current the "DC Input" draws
// (P / 350 V) and its resistance (350² / P); the AC side is the sources "L1" and "L2" at
// 110 V, phases 120 and 240 degrees. A ground fault (more than 0.1 V across the 200-ohm
// "GFCI" between "Gnd term" and the DC input's "-") latches the GFCI active.
//
// The outputs are 0 V while the power is 0, the GFCI is active or the inverter is
// faulted, and 110 V otherwise; every change of one of the three re-evaluates them.
class Inverter : public Locale {
 public:
  static constexpr float kWorkingVoltage = 350.0f;
  static constexpr float kOutputVoltage = 110.0f;

  std::shared_ptr<PhysicalProperty> requestedCurrent;
  std::shared_ptr<PhysicalProperty> workingVoltage;
  std::shared_ptr<PhysicalProperty> resistanceDC;
  std::shared_ptr<PhysicalProperty> L1pd;
  std::shared_ptr<PhysicalProperty> L2pd;
  std::shared_ptr<ResistiveLoad> dcInput;
  std::shared_ptr<ElectricalComponent> GFCI;

  void InitPower();
  void OnPowerChanged(float power);
  // Sets both outputs to 0 V (cut) or 110 V, then asks for a network rebuild.
  void Cutout(bool cut);
  // True while the outputs must stay at 0 V.
  bool OutputCut() const;

 protected:
  void Setup() override;

 private:
  float power_ = 0.0f;
  bool gfciActive_ = false;
  bool faulted_ = false;
};

// A DC optimizer: a source whose voltage is its power over the current in its `constant`
// (1 V at 0 A); each change of that current asks for a network rebuild.
class DCOptimizer : public Source {
 public:
  std::shared_ptr<PhysicalProperty> potentialDiff;
  std::shared_ptr<PhysicalProperty> power;

  void OnCurrentChanged(float current);

 protected:
  void Setup() override;
};

// A diode: 0.623 ohm (1e7 faulted) in the solve, either way; traces pass it only from
// the anode to the cathode.
class Diode : public ElectricalComponent {
 public:
  static constexpr float kForwardResistance = 0.623f;
  static constexpr float kFaultedResistance = 1e7f;

  std::shared_ptr<Terminal> anode;
  std::shared_ptr<Terminal> cathode;

  // Traces pass only from the anode to the cathode.
  const Locale* traceEntry() const override;

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
