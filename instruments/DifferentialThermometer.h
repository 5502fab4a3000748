#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "instruments/ProbeTool.h"

class WorldSpaceText;

namespace Quorvanta::Instruments {

// A thermometer with pipe clamps (the first two probes) and duct probes. It lists one
// temperature per attached probe of the group the learner picked up last.
class DifferentialThermometer : public ProbeTool {
 public:
  QV_CLONEABLE(DifferentialThermometer)

  DifferentialThermometer();
  DifferentialThermometer(const DifferentialThermometer& other);
  ~DifferentialThermometer() override;

  std::vector<engine::Ref<Probe>> ductProbes;
  engine::Ref<WorldSpaceText> display;

  // The thermometer most recently woken.
  static DifferentialThermometer* Instance();

  std::vector<Probe*> allProbes() const override;
  void InitializeProbes() override;
  engine::Routine InitializeProbes2();
  void ToolEnable() override;
  bool IsProbesAttached() const override;
  bool IsAnyProbeAttached() const;
  bool isClamping() const { return isClamping_; }
  // The list of the active group's temperatures; kept as it is while no probe is on.
  void RefreshDisplay();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ListenToProbes();

  bool isClamping_ = false;
};

}  // namespace Quorvanta::Instruments
