#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "electrical/model/LocaleSelector.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "instruments/ProbeTool.h"

class WorldSpaceText;

namespace engine {
class SceneObject;
}

namespace Quorvanta::Instruments {

// A digital manometer with one readout. Plain, it shows the pressure of the node under
// probe 0. As a house-pressure manometer (isResnet) it shows input minus reference
// (probe 1 minus probe 0, a roaming probe 2 standing in for a missing input hose), keeps
// the extremes of that difference, names both zones on a second panel, adds a stack
// effect that grows with the height the tool is held at, and reads zero while a window
// path to the outdoors is open.
class Manometer : public ProbeTool {
 public:
  QV_CLONEABLE(Manometer)

  Manometer();
  Manometer(const Manometer& other);
  ~Manometer() override;

  engine::Ref<WorldSpaceText> display;
  engine::Ref<WorldSpaceText> infoDisplay;
  int32_t decimalPlaces = 0;
  bool isResnet = false;
  Electrical::LocaleSelector outdoorLocale;
  Electrical::LocaleSelector basePressureLocale;
  Electrical::LocaleSelector mainbodyLocale;
  Electrical::LocaleSelector mainbodyAirflowLocale;
  float groundFloorHeight = 4.5f;
  float topFloorHeight = 6.0f;
  float stackEffect = 0.0f;

  // The manometer most recently woken.
  static Manometer* Instance();

  // The stack-effect pressure at the tool's height (0 without a base pressure node).
  float BaselinePressure();
  // A path from the input zone (or the main body) to the outdoors is open.
  bool WindowsOpen() const;

  void UpdateReading() override;
  void ToolEnable() override;

  float minVal() const { return minVal_; }
  float maxVal() const { return maxVal_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float MainbodyPressure();
  void ShowPlainReading();

  float minVal_ = 0.0f;
  float maxVal_ = 0.0f;
  float lastHeight_ = 0.0f;
  std::weak_ptr<Electrical::Locale> cachedInputLocale_;
  engine::Ref<engine::SceneObject> cachedInputLocation_;
  std::weak_ptr<Electrical::Locale> cachedAirflowLocale_;
  engine::Connection solveConnection_;
  engine::Connection readyConnection_;
};

}  // namespace Quorvanta::Instruments
