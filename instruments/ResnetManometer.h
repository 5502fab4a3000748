#pragma once

#include <vector>

#include "electrical/model/LocaleSelector.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "instruments/ProbeTool.h"

class WorldSpaceText;

namespace engine {
class SceneObject;
}

namespace Quorvanta::Instruments {

// A two-gauge, two-channel manometer for blower-door and duct-leakage tests. Each gauge
// shows a pressure difference (channel A, Pa) and an airflow (channel B, CFM) over four
// hoses: probes 0-3 serve the left gauge, 4-7 the right one. Which gauges and hoses show,
// and the blower door's state, follow from whether the blower door and the duct blaster
// are set up in the scene.
class ResnetManometer : public ProbeTool {
 public:
  QV_CLONEABLE(ResnetManometer)

  ResnetManometer();
  ResnetManometer(const ResnetManometer& other);
  ~ResnetManometer() override;

  engine::Ref<engine::SceneObject> manometerRight;
  engine::Ref<engine::SceneObject> manometerLeft;
  engine::Ref<WorldSpaceText> displayLeftA;
  engine::Ref<WorldSpaceText> displayLeftB;
  engine::Ref<WorldSpaceText> displayRightA;
  engine::Ref<WorldSpaceText> displayRightB;
  // Stored with the scene; the readings do not use them.
  Electrical::LocaleSelector outdoorLocale;
  Electrical::LocaleSelector mainbodyPsiLocale;
  Electrical::LocaleSelector mainbodyCFMLocale;
  Electrical::LocaleSelector ductingPsiLocale;
  Electrical::LocaleSelector ductingCFMLocale;
  engine::Ref<engine::SceneObject> blowerDoor;
  engine::Ref<engine::SceneObject> ductBlaster;

  static constexpr float kMaxRightAirflow = 6200.0f;

  void InitializeProbes() override;
  void ToolEnable() override;
  // Shows the gauges and hoses the blower door and duct blaster call for, sets the
  // blower door's state and, when either is set up, sends the visible probes home.
  void UpdateManometer();
  void InitializeResnetManometer();
  void RestoreProbeTypes();
  engine::Routine WaitThenUpdateManometer();
  // The frame's readings on the visible gauges.
  void RefreshDisplays();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CacheProbeTypes();
  void ListenToTriggers();

  std::vector<MeasurementType> cachedProbeTypes_;
  bool firstEn_ = true;
};

}  // namespace Quorvanta::Instruments
