#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "instruments/MeasurementType.h"
#include "interaction/ActionObject.h"

namespace engine {
class SceneObject;
}
namespace Quorvanta::InteractionSystem {
class InteractionHighlight;
}

namespace Quorvanta::Instruments {

class Probe;

// A measurement point: a terminal, port or spot where a probe may be put. It registers
// with the interaction manager under the text of the types it accepts (the snap filter
// of a dragged probe of that type), blinks while such a probe is being placed and stops
// blinking and reports when a probe is attached to it.
class MeasurementAction : public InteractionSystem::ActionObject {
 public:
  QV_CLONEABLE(MeasurementAction)

  enum class Accuracy : int32_t {
    One = 1,
    Two = 2,
    Four = 4,
    Eight = 8,
    Sixteen = 16,
    ThirtyTwo = 32,
    SixtyFour = 64
  };

  MeasurementAction();
  MeasurementAction(const MeasurementAction& other);
  ~MeasurementAction() override;

  MeasurementType Measurement = MeasurementType::Off;
  bool generateNearbyMeasurementActions = false;
  uint16_t m_NumberOfMeasurePoints = 7;
  float m_MeasurementOffset = 0.0f;
  Accuracy m_Accuracy = Accuracy::One;
  // The multimeter shows resistance in kilo-ohms when either probed point sets it.
  bool rangeOverride = false;
  // Decimals of the multimeter's resistance reading, 0..7.
  int32_t decimalPlaces = 0;
  engine::Ref<InteractionSystem::InteractionHighlight> _highlight;
  bool dontResetProbeOnMeasurementChange = false;
  std::vector<engine::Ref<engine::SceneObject>> m_NearbyMeasurements;
  engine::Color _highlightColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color activeColor{0.969f, 0.58f, 0.1f, 1.0f};
  engine::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color successColor{0.1f, 0.9f, 0.2f, 1.0f};
  engine::Color failureColor{0.9f, 0.01f, 0.01f, 1.0f};
  bool isSuccess = false;
  bool isFailure = false;
  engine::Ref<Probe> probeAttached;
  engine::Signal<> OnProbeAttached;
  engine::Signal<> OnProbeDetached;
  engine::EngineEvent<> OnCorrectMark;

  std::string DeviceSnapFilter() const override { return ToString(Measurement); }
  bool Highlight(InteractionSystem::InteractionDevice* device, bool on) override;
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;

  // A probe came to rest on the point (attached) or left it.
  virtual void ProbeAttached(Probe* probe, bool attached);
  void Skip() override;
  void Initialize() override;

  // The highlight blinks when the open tool is a probe tool whose mode lies in this
  // point's types and no probe is attached; otherwise it rests.
  void SetHighlighting();
  void SetHighlightColor();
  void SetHighlightColor(const engine::Color& color);
  void SetMeasurementSuccess(bool value);
  void SetMeasurementFailure(bool value);
  // Sizes the point's highlight (0 to 1) for the scene's events.
  void SetHighlightSize(float size);
  void CreateNearbyMeasurements();
  void DoStart() { Start(); }
  void CorrectMark() { OnCorrectMark.Invoke(); }
  // The decimals clamped to 0..7.
  int32_t ClampedDecimalPlaces() const;

  // The offset of extra point i of n, in metres along the point's right axis.
  static float NearbyOffset(int32_t index, int32_t count);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool RegistersWhenEnabled() const override { return true; }
  bool RegistersWithoutTransitions() const override { return true; }

 private:
  void EnsureHighlight();
  void DoAttachAction();
  void DoDetachAction();
  engine::Connection attachConnection_;
  engine::Connection detachConnection_;
  bool warnedCombined_ = false;
};

}  // namespace Quorvanta::Instruments
