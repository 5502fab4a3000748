#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Delegate.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "instruments/MeasurementType.h"
#include "instruments/Tool.h"

class WorldSpaceText;

namespace Quorvanta::Globalization {
enum class MeasurementSystem : int32_t;
}
namespace Quorvanta::Electrical {
class Locale;
}
namespace Quorvanta::InteractionSystem {
class ActionObject;
}

namespace Quorvanta::Instruments {

class Probe;

// The base of every instrument that reads the electrical model through probes: a tool
// with probes, a current mode, settings that say which probe reads which property and
// ranges that turn the value into display text. Mode changes recall the probes; a probe
// at rest on a point subscribes the tool to the probed property (the subscription ends
// when the probe leaves the node and when the model is rebuilt); every solve refreshes
// the reading.
class ProbeTool : public Tool {
 public:
  QV_CLONEABLE(ProbeTool)

  struct ProbeMeasurement {
    int32_t probeIndex = 0;
    Electrical::Measurable propertyType = Electrical::Measurable::potential;
  };

  struct ToolSetting {
    enum class ProbeMeasurementOperation : int32_t {
      raw = 0,
      difference = 1,
      absoluteDifference = 2,
      customMethod = 3,
      phaseDifference = 4
    };
    MeasurementType measurementType = MeasurementType::Off;
    std::vector<ProbeMeasurement> measurements;
    ProbeMeasurementOperation operation = ProbeMeasurementOperation::raw;
    float disconnectedValue = 0.0f;
    std::string customMethod;

    // The value the tool reads in this setting.
    float GetReading(ProbeTool& tool) const;
  };

  struct MeasurementRange {
    MeasurementRange() = default;
    MeasurementRange(const MeasurementRange& other) = default;
    MeasurementRange(MeasurementRange&& other) noexcept = default;
    MeasurementRange& operator=(const MeasurementRange& other) = default;
    MeasurementRange& operator=(MeasurementRange&& other) noexcept = default;

    MeasurementType setting = MeasurementType::Off;
    float minVal = 0.0f;
    float maxVal = 1000.0f;
    float divisor = 1.0f;
    std::string precision = "F0";
    std::string unit;
    std::string overRangeText = "Err";
    engine::EngineEvent<> OnRangeEntered;
    engine::EngineEvent<> OnRangeExited;
  };

  struct FormattedReading {
    float reading = 0.0f;
    // The reading in `format`, or as a length of a length step.
    std::string ToQuantity(const std::string& format,
                           InteractionSystem::ActionObject* action) const;
    std::string ToQuantity(const std::string& format, bool lengthStep,
                           Globalization::MeasurementSystem system) const;
  };

  // The SystemCalculator readings a customMethod setting may name: over the probed nodes
  // in measurement order, returning a float.
  using CustomMethod = std::function<float(const std::vector<Electrical::Locale*>&)>;
  static const std::map<std::string, CustomMethod>& customMethods();

  ProbeTool();
  ProbeTool(const ProbeTool& other);
  ~ProbeTool() override;

  engine::Ref<InteractionSystem::ActionObject> curAction;
  std::vector<ToolSetting> toolSettings;
  // Index into toolSettings of the current setting, or -1.
  int32_t currentSettingIndex_ = -1;
  bool firstEnable = true;
  std::vector<engine::Ref<Probe>> probes;
  std::vector<engine::Ref<Probe>> VRAutoManageProbes;
  bool dontGrabInVR = false;
  bool grabProbeInstead = false;
  // VR: the children "ProbeDockLeft" and "ProbeDockRight", looked up at the first enable.
  engine::Ref<engine::Transform> VRProbeDockLeft;
  engine::Ref<engine::Transform> VRProbeDockRight;
  bool followCamera = false;
  std::vector<std::string> probeSpriteLocations;
  MeasurementType ActiveType = MeasurementType::Off;
  MeasurementType defaultMeasurementType = MeasurementType::Off;
  std::vector<MeasurementRange> ranges;
  bool suppressProbeResetOnInspectorChange = false;
  bool suppressProbeResetOnToolDisable = false;
  bool layerChanged = false;
  engine::Ref<WorldSpaceText> readingText;
  engine::Signal<MeasurementType> OnMeasurementChanged;
  engine::EngineEvent<> onFixSetting;
  engine::EngineEvent<> onUnfixSetting;
  bool fixSetting = false;
  float currentReading = 0.0f;

  const ToolSetting* currentSetting() const;
  MeasurementType Measurement() const { return _measurementType; }
  // Stores the mode, selects its ranges (sorted by minVal, stably) and raises
  // OnMeasurementChanged; no recall, no setting change, no refresh.
  void Measurement(MeasurementType mode);
  // The ranges of the current mode, or null when the tool has no ranges at all.
  const std::vector<const MeasurementRange*>* currentRanges() const {
    return hasRanges_ ? &currentRanges_ : nullptr;
  }
  const MeasurementRange* currentRange() const { return currentRange_; }

  virtual std::vector<Probe*> allProbes() const;
  void SetMeasurementType(MeasurementType mode);
  void SetMeasurementType(const std::string& name, bool force);
  void SetMeasurementType(const std::string& name) { SetMeasurementType(name, true); }
  virtual void SetProbeActive(MeasurementType mode);
  virtual void InitializeProbes();
  virtual void FixedSetting();
  void UnfixSetting();
  virtual void ChangeSetting(MeasurementType mode) { (void)mode; }
  virtual void UpdateReading();
  std::string GetCurrentReading();
  std::string GetFormattedReading(float value);
  virtual void RecallProbes(bool toolDisable);
  void RecallProbe(Probe* probe);
  virtual bool IsProbesAttached() const;
  virtual bool AreProbesProbing() const;
  // A probe came to rest on a point: the probe events once, then the property watch.
  virtual void ProbeAttached(Probe* probe);
  // The probe left its node: its property watch ends.
  void ProbeDetached(Probe* probe);
  void AttachProbeToObject(InteractionSystem::ActionObject* action);
  void ManageProbes();
  void RightHandCallback() { RecallProbes(false); }
  // The probes that sit on a node which none of them sat on before (distinct nodes).
  bool AreProbesAttachedToSame() const;
  // Handlers of probed properties that are live now.
  size_t watchedProperties() const;

  void ToolEnable() override;
  void ToolDisable() override;
  const ArgsList& GetInteractionArgs() const override { return interactionArgs; }
  void BeginInteract(InteractionSystem::InteractionDevice* device) override;
  void UpdateInteract(InteractionSystem::InteractionDevice* device, int32_t interactionIndex,
                      float completion) override;
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool RegistersWithoutTransitions() const override { return true; }

  void RecallIfOutOfView();
  // The one probe the hand holds from opening to closing in VR, or null.
  Probe* SingleVrHeldProbe() const;
  // First enable in VR: the managed probes start at the left dock (or where the first of
  // them is) and take that as their default pose.
  void DockManagedProbes();
  // Stores the mode alone: the ranges and listeners stay as they were.
  void StoreMeasurement(MeasurementType mode) { _measurementType = mode; }
  void WatchProperty(Probe* probe);
  // The model was rebuilt: every handler ends, probes at rest watch their new nodes.
  void OnModelRebuilt();
  // The tool refreshes its reading after every solve (from its first enable on).
  bool listensForSolves() const { return listeningForSolves_; }

  std::vector<const MeasurementRange*> currentRanges_;
  const MeasurementRange* currentRange_ = nullptr;
  bool hasRanges_ = false;

 private:
  MeasurementType _measurementType = MeasurementType::Off;
  engine::Delegate<> recallProbesAction_;
  bool listeningForSolves_ = false;
  bool listeningForInspection_ = false;
  std::map<const Probe*, engine::Connection> watches_;
  engine::Connection solveConnection_;
  engine::Connection rebuildConnection_;
};

}  // namespace Quorvanta::Instruments
