#pragma once

#include <map>
#include <string>
#include <vector>

#include "electrical/model/LocaleSelector.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "instruments/ProbeTool.h"

class WorldSpaceText;

namespace Quorvanta::Instruments {

// A flue-gas analyzer with three modes held in the tool's measurement type:
// Refrigerant_Pressure is "Normal CO", Temperature "Air free", Current "Ambient CO". The
// flue modes show the current value of the node under the probe; the ambient mode shows
// the room's level, raised by windowMod while the window is closed. Every enable advances
// the mode by one step.
class CombustionAnalyzer : public ProbeTool {
 public:
  QV_CLONEABLE(CombustionAnalyzer)

  CombustionAnalyzer() = default;
  CombustionAnalyzer(const CombustionAnalyzer& other);
  ~CombustionAnalyzer() override;

  engine::Ref<WorldSpaceText> display;
  float ambientCo = 0.0f;
  Electrical::LocaleSelector ambientCOLocale;
  float windowMod = 1.1f;
  engine::Ref<InteractionSystem::ActionObject> modeArrow;
  engine::Ref<InteractionSystem::ActionObject> windowObject;
  std::vector<engine::Ref<InteractionSystem::ActionObject>> onOffObjects;
  engine::Ref<InteractionSystem::ActionObject> clipBoardTrigger;

  // The analyzer most recently woken.
  static CombustionAnalyzer* Instance();

  // Advances the mode one step and refreshes the reading.
  void ModeToggled();
  void SetIsMeasuringFurnace(bool isFurnace) { isMeasuringFurnace_ = isFurnace; }
  void PlayerEntered() { hasPlayerEntered_ = true; }
  // Some on/off object is active and in the named state.
  bool isOnOffInState(const std::string& stateName) const;

  bool hasPlayerEntered() const { return hasPlayerEntered_; }
  bool isMeasuringFurnace() const { return isMeasuringFurnace_; }
  // Live refreshes on the current values under the probes.
  size_t probeSubscriptions() const;

  void ToolEnable() override;
  void UpdateReading() override;
  void ProbeAttached(Probe* probe) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& text);
  // The probe came to rest: one refresh on its node's current value, replacing any older.
  void SubscribeProbe(Probe* probe);

  bool hasPlayerEntered_ = false;
  bool isMeasuringFurnace_ = false;
  std::map<const Probe*, engine::Connection> probeWatches_;
  engine::Connection ambientWatch_;
};

}  // namespace Quorvanta::Instruments
