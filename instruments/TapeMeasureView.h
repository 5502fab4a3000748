#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Material;
class Text;
class Transform;
}  // namespace engine

namespace Quorvanta::Instruments {

class MeasurementAction;
class Probe;

// Draws the tape measure: when the tape's probe is on a measurement point the blade runs
// out of the case to it and the pencil is shown; while the pencil is moved a floating
// readout gives the distance from the hook to the pencil tip along the blade. While the
// tape is out every other measurement point is disabled.
class TapeMeasureView : public engine::Behaviour {
 public:
  QV_CLONEABLE(TapeMeasureView)

  TapeMeasureView() = default;
  TapeMeasureView(const TapeMeasureView& other);

  // The case; its right axis is the blade's direction.
  engine::Ref<engine::Transform> m_MeasureTapeBody;
  engine::Ref<engine::Transform> m_MeasureTapeRun;
  engine::Ref<engine::Transform> m_MeasureTapeClip;
  engine::Ref<engine::Transform> m_PencilTip;
  engine::Ref<engine::Transform> m_ReadoutDisplay;
  engine::Ref<engine::Text> m_MeasurementText;
  // Its texture repeats once per 0.1 units of blade.
  engine::Ref<engine::Material> m_TapeMaterial;
  engine::Ref<Probe> m_PencilProbe;
  engine::Ref<Probe> m_TapeMeasureProbe;

  void StartPuttingTapeMeasureIntoPlace();
  // Runs the blade out to the point the tape probe is on, and shows the pencil.
  void StartAnimationToCurrentMA();
  void StartRetractAnimation();
  // Winds the blade in at once and detaches the pencil.
  void ResetTapeMeasure();
  void DetachTapeMeasure();
  // Disables (hide) or enables every measurement action of the scene but the current
  // point, the points under it (a line's detents) and those whose id contains
  // "additional-measurement".
  void HideOtherMeasurementActions(bool hide);
  // Moves the hook towards `target` in steps of 0.05 units, giving up after 10 s. Each
  // step waits 0.03 s times `speed` (0 or less counts as 1), so a larger speed is slower.
  engine::Routine TapeMeasureAnimation(engine::Vector3 target, float speed);

  MeasurementAction* currentMeasurementAction() const { return m_CurrentMeasurementAction.get(); }
  bool animating() const { return m_MeasureRoutine.running(); }
  // The readout's text for a length: feet and inches at the point's accuracy, or metres.
  std::string ReadoutText(float length) const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void StartAnimation(const engine::Vector3& target);
  void ShowPencil(bool show);
  // Binds the tape probe's attach and reset events to the blade, unless the scene did.
  void BindTapeProbe();

  engine::Ref<MeasurementAction> m_CurrentMeasurementAction;
  engine::RoutineHandle m_MeasureRoutine;
  bool boundTapeProbe_ = false;
};

}  // namespace Quorvanta::Instruments
