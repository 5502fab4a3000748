#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Instruments {

class Probe;
class ProbeTool;
class WireReference;

// Keeps the tape measure usable during a guided length measurement: while the current
// guide card takes up the tape, it puts the tape's hook back on the card's line when the
// hook has come off, and it winds the free end back when it was let go on a point that is
// not a detent.
class KeepMeasuringTapeActive : public engine::Behaviour {
 public:
  QV_CLONEABLE(KeepMeasuringTapeActive)

  KeepMeasuringTapeActive() = default;
  KeepMeasuringTapeActive(const KeepMeasuringTapeActive& other);

  // The tape tool.
  engine::Ref<ProbeTool> measuringTape;

  // The free end was attached somewhere: its wire follows for 0.3 s and its place is
  // checked then.
  void CheckValidAttach();
  // Every 0.5 s: only while the tape is the active tool.
  void ReEnableMeasuringTape();
  // Attaches the hook to the line of the card's first action, unless that action is done.
  void ReActivateMeasuingTape();
  // After 0.3 s, a free end on no measurement point is recalled and its turn undone.
  engine::Routine FixProbeRotation();

  Probe* tapeEnd() const { return tapeEnd_.get(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

 private:
  engine::Ref<Probe> tapeEnd_;
  engine::Ref<WireReference> tapeEndWire_;
};

}  // namespace Quorvanta::Instruments
