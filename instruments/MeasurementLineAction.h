#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Language.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "instruments/MeasurementAction.h"

namespace engine {
class Text;
class Texture2D;
class Transform;
}  // namespace engine
namespace Quorvanta::Electrical {
class Locale;
}

namespace Quorvanta::Instruments {

class ProbeTool;

// A length-measurement step: a row of hidden measurement points (detents) along the
// object's right axis, whole feet or metres first, then inches or decimetres past the last
// whole unit. Each detent's own node holds its distance from the start in inches or
// decimetres, so the tape's reading is the distance. The detents wake while the tape's
// hook sits on the step; letting the tape's free end go on the expected detent completes
// the step, leaves a chalk mark and winds the tape back.
class MeasurementLineAction : public MeasurementAction {
 public:
  QV_CLONEABLE(MeasurementLineAction)

  MeasurementLineAction() = default;
  MeasurementLineAction(const MeasurementLineAction& other);

  Globalization::MeasurementSystem previewMeasurementSystem =
      Globalization::MeasurementSystem::Imperial;
  int32_t feetOut = 0;
  int32_t inchesAtEnd = 0;
  int32_t metersOut = 0;
  int32_t decimetersAtEnd = 0;
  float engineUnitsPerMeter = 1.0f;
  float engineUnitsPerFoot = 1.0f;
  float VrInteractionDistance = 0.0f;
  bool drawMark = true;
  bool writeReading = false;
  float resetDelay = 0.5f;
  engine::Vector3 textScale{0.1f, 0.1f, 0.1f};
  int32_t answerFeetImperial = 0;
  int32_t answerInchesImperial = 0;
  int32_t answerMetersMetric = 0;
  int32_t answerDecimetersMetric = 0;

  std::string DeviceSnapFilter() const override { return "nosnapping"; }
  void ProbeAttached(Probe* probe, bool attached) override;

  std::string GetCurAnswer() const;
  void SetCurAnswer();
  // A probe was let go on `detent`: only an active detent completes the step.
  void ProbePlaced(MeasurementAction* detent);
  void MakeMark(MeasurementAction* detent);
  // The reading written in chalk under the mark; returns the text component.
  engine::Text* MakeText(engine::Transform* mark);
  void DisableTool();
  void UpdateAnswerFromChildObject();
  void ConvertFromImperialSideToMetric();
  void ConvertFromMetricSideToImperial();
  void SetCorrectDetent(int32_t index);
  void UpdateAnswerMetric() {}
  void UpdateAnswerImperial() {}

  // (feet, inches) as (metres, decimetres) and back; a remainder under half a unit keeps
  // one whole unit among the minor ones.
  static std::pair<int32_t, int32_t> FeetInchesToMetric(int32_t feet, int32_t inches);
  static std::pair<int32_t, int32_t> MetricToFeetInches(int32_t metres, int32_t decimetres);

  const std::vector<engine::Ref<MeasurementAction>>& detents() const { return MAs; }
  engine::Texture2D* chalkTexture() const { return chalkTexture_.get(); }
  Probe* probeAttachedToOther() const { return probeAttachedToOther_.get(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

 private:
  float EngineUnitsPerSelectedUnit() const;
  void BuildDetents();
  // The asleep child "Proto" (trigger sphere, kinematic body) every detent is copied from.
  engine::SceneObject* MakePrototype();
  MeasurementAction* MakeDetent(const engine::SceneObject* prototype, const std::string& objectName,
                                const std::string& detentId, const engine::Vector3& position,
                                float scale, float distance, bool startNow);
  void SetDetentsActive(bool active);
  engine::Routine WaitAndResetTape();

  std::vector<engine::Ref<MeasurementAction>> MAs;
  std::vector<std::shared_ptr<Electrical::Locale>> locales;
  engine::Ref<Probe> probeAttachedToOther_;
  engine::Ref<engine::Texture2D> chalkTexture_;
  engine::Ref<ProbeTool> measuringTape;
  engine::Ref<engine::SceneObject> ui;
  engine::Ref<engine::Text> textComp;
  engine::Delegate<> disableTool_;
  float lineWidth_ = 0.02f;
  float lineHalfLength_ = 0.1f;
  engine::Color lineColor_{1.0f, 0.9216f, 0.0157f, 1.0f};
};

}  // namespace Quorvanta::Instruments
