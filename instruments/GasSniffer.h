#pragma once

#include "engine/core/Ref.h"
#include "instruments/ProbeTool.h"

namespace Quorvanta::Instruments {

// A combustible-gas sniffer on the points of Voltage: its indicator glows when the node
// the probe settles on has a stored pd value of exactly 1.
class GasSniffer : public ProbeTool {
 public:
  QV_CLONEABLE(GasSniffer)

  GasSniffer() = default;
  GasSniffer(const GasSniffer& other);
  ~GasSniffer() override;

  // States "On", "Glow" and "No Glow".
  engine::Ref<InteractionSystem::ActionObject> indicatorObject;

  // The sniffer most recently woken.
  static GasSniffer* Instance();

  void PlayerEntered() { hasPlayerEntered_ = true; }
  bool hasPlayerEntered() const { return hasPlayerEntered_; }

  void ToolEnable() override;
  void ToolDisable() override { ProbeTool::ToolDisable(); }
  void InitializeProbes() override;
  void ProbeAttached(Probe* probe) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool hasPlayerEntered_ = false;
};

}  // namespace Quorvanta::Instruments
