/*
 * Turns the model nodes under a tool's probes into a number and then into display text, and runs
 * the tool's mode changes, opening and closing. A mode selects a setting, which says which probes
 * to read and how to combine them, and a set of ranges, which supply divisor, precision and unit.
 * Readings refresh when a watched property changes, when the electrical system is solved or when
 * the model is rebuilt. Probes are addressed by their position in the probe list, so its order
 * matters to the settings. What ToolEnable subscribes and tracks is undone partly in ToolDisable
 * and partly in OnDestroy, since the solver connections outlive a closing.
 */
#include "instruments/ProbeTool.h"

#include <algorithm>
#include <cmath>

#include "core/ActivityContext.h"
#include "core/EventController.h"
#include "core/EventManager.h"
#include "core/Language.h"
#include "core/ScenarioStages.h"
#include "core/SceneObjectExtension.h"
#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "interaction/KindOf.h"
#include "interaction/OutlineManager.h"
#include "interaction/VRControllerDevice.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::SystemCalculator;
using InteractionSystem::InteractionDevice;
using InteractionSystem::InteractionManager;
using InteractionSystem::OutlineManager;

namespace {
using Op = ProbeTool::ToolSetting::ProbeMeasurementOperation;

// Sets the flag when the node or its property is absent but never clears it, so one flag can
// collect the outcome of several calls. The returned 0 means nothing until the caller has checked
// the flag.
float PropertyValue(const std::shared_ptr<Locale>& node, Electrical::Measurable kind,
                    bool* missing) {
  const auto property = node ? node->GetProperty(kind) : nullptr;
  if (!property) {
    *missing = true;
    return 0.0f;
  }
  return property->GetValue();
}

// Adapts a two-node calculation to the common signature; any other number of nodes yields 0
// without calling it, so the indexing stays within bounds.
template <class F>
ProbeTool::CustomMethod Two(F f) {
  return [f](const std::vector<Locale*>& nodes) -> float {
    return nodes.size() == 2 ? f(nodes[0], nodes[1]) : 0.0f;
  };
}
template <class F>
ProbeTool::CustomMethod One(F f) {
  return [f](const std::vector<Locale*>& nodes) -> float {
    return nodes.size() == 1 ? f(nodes[0]) : 0.0f;
  };
}
}  // namespace

// Built once, on the first call. The keys are matched exactly against the customMethod text of a
// setting, so renaming one breaks the settings that use it. GetPdForComponent and
// GetCurrentThroughComponent take one node, the others two.
const std::map<std::string, ProbeTool::CustomMethod>& ProbeTool::customMethods() {
  static const std::map<std::string, CustomMethod> methods{
      {"GetPdAcrossTerminals",
       Two([](Locale* a, Locale* b) { return SystemCalculator::GetPdAcrossTerminals(a, b); })},
      {"GetPdAcrossTerminalsMultiphase", Two([](Locale* a, Locale* b) {
         return SystemCalculator::GetPdAcrossTerminalsMultiphase(a, b);
       })},
      {"GetResistance",
       Two([](Locale* a, Locale* b) { return SystemCalculator::GetResistance(a, b); })},
      {"GetCurrentThroughComponentTerminals", Two([](Locale* a, Locale* b) {
         return SystemCalculator::GetCurrentThroughComponentTerminals(a, b);
       })},
      {"GetACThroughComponentTerminals", Two([](Locale* a, Locale* b) {
         return SystemCalculator::GetACThroughComponentTerminals(a, b);
       })},
      {"GetFrequency",
       Two([](Locale* a, Locale* b) { return SystemCalculator::GetFrequency(a, b); })},
      {"GetPdForComponent", One([](Locale* a) { return SystemCalculator::GetPdForComponent(a); })},
      {"GetCurrentThroughComponent",
       One([](Locale* a) { return SystemCalculator::GetCurrentThroughComponent(a); })},
  };
  return methods;
}

// --- Settings.

float ProbeTool::ToolSetting::GetReading(ProbeTool& tool) const {
  // Empty slots stay in this list as null, which keeps each measurement's probeIndex pointing at
  // the intended probe.
  const std::vector<Probe*> all = tool.allProbes();
  // An index out of range, an empty slot and a probe without a node all come back as null, so the
  // cases below need a single test. The shared pointer keeps the node alive during the
  // calculation.
  auto nodeAt = [&all](int32_t index) -> std::shared_ptr<Locale> {
    if (index < 0 || static_cast<size_t>(index) >= all.size() || all[index] == nullptr)
      return nullptr;
    return all[index]->CurrentLocale();
  };
  if (measurements.empty()) return disconnectedValue;
  bool missing = false;
  switch (operation) {
    case Op::difference:
    case Op::absoluteDifference: {
      // A setting with the wrong number of measurements reads 0, whereas a probe without a node
      // reads disconnectedValue.
      if (measurements.size() != 2) return 0.0f;
      const auto n0 = nodeAt(measurements[0].probeIndex);
      const auto n1 = nodeAt(measurements[1].probeIndex);
      if (!n0 || !n1) return disconnectedValue;
      const float d = PropertyValue(n0, measurements[0].propertyType, &missing) -
                      PropertyValue(n1, measurements[1].propertyType, &missing);
      if (missing) return disconnectedValue;
      return operation == Op::difference ? d : std::fabs(d);
    }
    case Op::phaseDifference: {
      if (measurements.size() != 2) return 0.0f;
      const auto n0 = nodeAt(measurements[0].probeIndex);
      const auto n1 = nodeAt(measurements[1].probeIndex);
      if (!n0 || !n1) return disconnectedValue;
      return SystemCalculator::GetPdAcrossTerminalsMultiphase(n0.get(), n1.get());
    }
    case Op::customMethod: {
      const auto& methods = customMethods();
      const auto found = methods.find(customMethod);
      if (found == methods.end()) {
        engine::Log::Warning("No reading \"" + customMethod + "\" for a probe tool's setting",
                             &tool);
        return 0.0f;
      }
      // The calculations take raw pointers, so this second list shares ownership of the nodes
      // until the call returns. The raw pointer has to be taken before the shared one is moved
      // away.
      std::vector<std::shared_ptr<Locale>> held;
      std::vector<Locale*> nodes;
      for (const ProbeMeasurement& m : measurements) {
        auto node = nodeAt(m.probeIndex);
        if (!node) return disconnectedValue;
        nodes.push_back(node.get());
        held.push_back(std::move(node));
      }
      // Nodes are passed in the order of the measurements, which therefore decides which one
      // becomes the first argument.
      return methods.at(customMethod)(nodes);
    }
    // Only the first measurement counts here, and an operation value without a case of its own is
    // treated the same way.
    case Op::raw:
    default: {
      const auto node = nodeAt(measurements[0].probeIndex);
      if (!node) return disconnectedValue;
      const float value = PropertyValue(node, measurements[0].propertyType, &missing);
      return missing ? disconnectedValue : value;
    }
  }
}

// Only readings of a measurement line follow the activity's measurement system; other actions, and
// no action, use the given format.
std::string ProbeTool::FormattedReading::ToQuantity(const std::string& format,
                                                    InteractionSystem::ActionObject* action) const {
  return ToQuantity(format, InteractionSystem::IsKindOf(action, "MeasurementLineAction"),
                    ActivityContext::GetMeasurementSystem());
}

std::string ProbeTool::FormattedReading::ToQuantity(const std::string& format, bool lengthStep,
                                                    Globalization::MeasurementSystem system) const {
  // An exact zero skips both the format and the length conversion, so it never shows decimals or
  // feet.
  if (reading == 0.0f) return "0";
  if (!lengthStep) return ReadingFormat::Format(reading, format);
  switch (system) {
    case Globalization::MeasurementSystem::Metric:
      // The 10.0 literal makes the division run in double, and the result is narrowed to float
      // only after rounding. A reading of 250 becomes 25.
      return ReadingFormat::General(
          static_cast<float>(ReadingFormat::RoundHalfEven(reading / 10.0, 2)));
    case Globalization::MeasurementSystem::Imperial: {
      // From 12 upwards the value splits into feet and a remainder: 30 gives floor(30 / 12) = 2
      // and a remainder of 6, hence 2'6. The closing inch mark is not added here but comes from
      // GetFormattedReading as the unit. Anything below 12 is left whole.
      if (reading < 12.0f) return ReadingFormat::General(reading);
      const float feet = std::floor(reading / 12.0f);
      return ReadingFormat::General(feet) + "'" + ReadingFormat::General(std::fmod(reading, 12.0f));
    }
  }
  // Both cases above return, so this is reached only by a value outside them.
  throw std::runtime_error("Measurement system: " + std::to_string(static_cast<int32_t>(system)) +
                           " not handled");
}

// --- Life cycle.

ProbeTool::ProbeTool() {
  auto placement = std::make_shared<InteractionSystem::PlacementArgs>();
  placement->type = InteractionSystem::StateTransitionCondition::Placement;
  interactionArgs = {placement};
}

ProbeTool::ProbeTool(const ProbeTool& other)
    : Tool(other),
      toolSettings(other.toolSettings),
      probes(other.probes),
      VRAutoManageProbes(other.VRAutoManageProbes),
      dontGrabInVR(other.dontGrabInVR),
      grabProbeInstead(other.grabProbeInstead),
      probeSpriteLocations(other.probeSpriteLocations),
      ActiveType(other.ActiveType),
      defaultMeasurementType(other.defaultMeasurementType),
      ranges(other.ranges),
      suppressProbeResetOnInspectorChange(other.suppressProbeResetOnInspectorChange),
      suppressProbeResetOnToolDisable(other.suppressProbeResetOnToolDisable),
      readingText(other.readingText),
      onFixSetting(other.onFixSetting),
      onUnfixSetting(other.onUnfixSetting) {
  // A copy gets placement arguments of its own instead of sharing the source's object. The
  // selected ranges are left out of the list above as well: they are pointers into the source's
  // ranges, and Measurement fills them anew for the copy.
  auto placement = std::make_shared<InteractionSystem::PlacementArgs>();
  placement->type = InteractionSystem::StateTransitionCondition::Placement;
  interactionArgs = {placement};
}

ProbeTool::~ProbeTool() = default;

// Settings refer to probes by index and need no remapping themselves; they follow the probe list.
void ProbeTool::RemapRefs(const engine::RefRemap& remap) {
  Tool::RemapRefs(remap);
  remap(curAction);
  remap(probes);
  remap(VRAutoManageProbes);
  remap(readingText);
}

void ProbeTool::Awake() {
  Tool::Awake();
  // Replaces any ActiveType taken over by the copy constructor with the tool's own mode.
  ActiveType = _measurementType;
  ProbeTool* self = this;
  // Kept as a member because ToolEnable subscribes it and ToolDisable must hand the same delegate
  // back to unsubscribe.
  recallProbesAction_ = engine::Delegate<>(this, [self] { self->RecallIfOutOfView(); });
}

// One attached probe out of view is enough to recall the whole set, so the search stops at the
// first.
void ProbeTool::RecallIfOutOfView() {
  for (Probe* probe : allProbes()) {
    if (probe != nullptr && probe->isAttached() && !probe->isInView()) {
      RecallProbes(false);
      return;
    }
  }
}

void ProbeTool::Start() {
  Tool::Start();
  if (engine::Application::isPlaying()) {
    // InitializeProbes runs as a loading action rather than here, and it ends by switching the
    // tool's object off.
    ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::Tool,
                                     engine::Bind(this, &ProbeTool::InitializeProbes), {}, 1.0f);
  }
  // Gives the probes their way back to this tool; this happens outside play as well.
  for (const engine::Ref<Probe>& probe : probes) {
    if (probe) probe->tool = this;
  }
  if (!interactionConfiguration) return;
  auto& config = *interactionConfiguration;
  config.distFromScreen = startPosition.z;
  if (config.legacy) {
    config.ignoreRotation = true;
    config.hideGlove = true;
  }
}

void ProbeTool::OnEnable() {
  Interaction::OnEnable();
  if (GetComponent<engine::Collider>() == nullptr || engine::Application::isVR()) return;
  // Set before the next check, so a tool that leaves grabbing to its Probe component still has its
  // snap point even though it does not register itself.
  deviceSnapPoints = SnapPoints{engine::Ref<engine::Transform>(transform())};
  if (GetComponent<Probe>() != nullptr && grabProbeInstead) return;
  InteractionManager::RegisterInteraction(this);
}

void ProbeTool::OnDestroy() {
  // The solve and rebuild delegates hold a raw pointer to this tool, so they are disconnected
  // before the base class tears down; a later solve would otherwise call into a destroyed object.
  watches_.clear();
  solveConnection_.Disconnect();
  rebuildConnection_.Disconnect();
  Tool::OnDestroy();
}

// --- Mode.

const ProbeTool::ToolSetting* ProbeTool::currentSetting() const {
  // An index of -1 means that no setting fits the mode. The result points into toolSettings and is
  // valid only while that vector is unchanged.
  if (currentSettingIndex_ < 0 || static_cast<size_t>(currentSettingIndex_) >= toolSettings.size())
    return nullptr;
  return &toolSettings[static_cast<size_t>(currentSettingIndex_)];
}

// Changes the mode and its ranges only; recalling probes and choosing a setting is left to
// SetMeasurementType.
void ProbeTool::Measurement(MeasurementType mode) {
  _measurementType = mode;
  // The second condition covers ranges that were emptied since the last call: the old pointers
  // must still be cleared once.
  if (!ranges.empty() || hasRanges_) {
    hasRanges_ = !ranges.empty();
    currentRanges_.clear();
    for (const MeasurementRange& range : ranges) {
      if (range.setting == mode) currentRanges_.push_back(&range);
    }
    // GetFormattedReading takes the front as the lowest range and the back as the highest, so it
    // depends on this order. Ranges with equal minimums keep their configured order.
    std::stable_sort(
        currentRanges_.begin(), currentRanges_.end(),
        [](const MeasurementRange* a, const MeasurementRange* b) { return a->minVal < b->minVal; });
  }
  // Raised last, so that listeners asking the tool find the new mode and its ranges in place.
  OnMeasurementChanged.Raise(mode);
}

void ProbeTool::SetMeasurementType(MeasurementType mode) {
  // Runs before the mode is overwritten, so the probes go home while the old mode still applies. A
  // ResnetManometer keeps its probes where they are.
  if (mode != _measurementType && !InteractionSystem::IsKindOf(this, "ResnetManometer"))
    RecallProbes(false);
  Measurement(mode);
  ActiveType = mode;
  const ToolSetting* current = currentSetting();
  if (!toolSettings.empty() && (current == nullptr || current->measurementType != mode)) {
    // The first setting with this mode wins. If there is none the index stays -1, and
    // UpdateReading then leaves the text alone.
    currentSettingIndex_ = -1;
    for (size_t i = 0; i < toolSettings.size(); ++i) {
      if (toolSettings[i].measurementType == mode) {
        currentSettingIndex_ = static_cast<int32_t>(i);
        break;
      }
    }
    if (currentSettingIndex_ >= 0 && CurrentStateName != ToString(mode))
      TransitionToState(ToString(mode));
  }
  // Must follow the choice of setting, since the reading is computed from it.
  UpdateReading();
  ManageProbes();
}

void ProbeTool::SetMeasurementType(const std::string& name, bool force) {
  // Without force, a fixed setting or a repeated name is ignored. Force overrides both, and the
  // setting then ends up unfixed.
  if (!force && (fixSetting || name == ToString(_measurementType))) return;
  MeasurementType mode = MeasurementType::Off;
  // An unknown name selects Off, whatever the failed parse left in the variable.
  if (!TryParse(name, mode)) mode = MeasurementType::Off;
  SetMeasurementType(mode);
  fixSetting = false;
  onUnfixSetting.Invoke();
}

// Lighter than SetMeasurementType: it does not itself recall probes, choose a setting or refresh
// the reading.
void ProbeTool::SetProbeActive(MeasurementType mode) {
  if (mode == _measurementType) return;
  Measurement(mode);
  ActiveType = mode;
}

// Blocks only unforced changes by name; the overload taking a MeasurementType does not look at the
// flag.
void ProbeTool::FixedSetting() {
  fixSetting = true;
  onFixSetting.Invoke();
}

void ProbeTool::UnfixSetting() {
  fixSetting = false;
  onUnfixSetting.Invoke();
}

// --- Readings.

void ProbeTool::UpdateReading() {
  // Without a setting or a text nothing is computed, so currentReading and the range events do not
  // move by this route either.
  if (currentSetting() == nullptr || !readingText) return;
  readingText->SetText(GetCurrentReading());
}

std::string ProbeTool::GetCurrentReading() {
  const ToolSetting* setting = currentSetting();
  if (setting == nullptr) return "";
  return GetFormattedReading(setting->GetReading(*this));
}

// More than formatting: it stores the unscaled value in currentReading and raises range events, so
// calling it changes the tool's state.
std::string ProbeTool::GetFormattedReading(float value) {
  currentReading = value;
  if (!hasRanges_) return "";
  // Leaves the old range before entering the new one. With evenWhenCurrent the entered event is
  // raised again for a range that is already current, without an exit.
  auto makeCurrent = [this](const MeasurementRange* range, bool evenWhenCurrent) {
    if (range == currentRange_ && !evenWhenCurrent) return;
    if (currentRange_ != nullptr && currentRange_ != range) currentRange_->OnRangeExited.Invoke();
    currentRange_ = range;
    range->OnRangeEntered.Invoke();
  };
  bool matched = false;
  // Both bounds are inclusive and the loop does not stop at a match. With ranges 0 to 10 and 5 to
  // 20, a value of 7 fits both and the later one ends up current.
  for (const MeasurementRange* range : currentRanges_) {
    if (range->minVal <= value && value <= range->maxVal) {
      makeCurrent(range, false);
      matched = true;
    }
  }
  if (!matched) {
    if (currentRanges_.empty()) return "No Ranges!";
    // NaN fails every comparison, so it has to be caught before the two tests below. The current
    // range stays as it was.
    if (std::isnan(value)) return currentRanges_.back()->overRangeText;
    // Below the lowest range the text shows zero, while currentReading keeps the true value. The
    // entered event is raised on each such call, as it is above the highest range.
    if (value < currentRanges_.front()->minVal) {
      makeCurrent(currentRanges_.front(), true);
      return "0" + currentRanges_.front()->unit;
    }
    if (value > currentRanges_.back()->maxVal) {
      makeCurrent(currentRanges_.back(), true);
      return currentRanges_.back()->overRangeText;
    }
    // Between two ranges: the range below the value serves until another matches.
    if (currentRange_ == nullptr) {
      // The list is ordered by minimum, so the last range ending below the value is kept: with 0
      // to 1, 2 to 3 and 4 to 5, a value of 3.5 selects 2 to 3.
      const MeasurementRange* below = currentRanges_.front();
      for (const MeasurementRange* range : currentRanges_) {
        if (range->maxVal < value) below = range;
      }
      makeCurrent(below, false);
    }
  }
  // A range is current by now: either one matched or the gap branch made sure of it.
  std::string unit = currentRange_->unit;
  // Length lines ignore the range's unit, because ToQuantity has converted the number to the
  // activity's system.
  if (InteractionSystem::IsKindOf(curAction.get(), "MeasurementLineAction")) {
    unit = ActivityContext::GetMeasurementSystem() == Globalization::MeasurementSystem::Metric
               ? "m"
               : "\"";
  }
  // A divisor of 0 means no scaling. With 1000, a value of 1500 is shown as 1.5 while
  // currentReading stays 1500.
  const float divisor = currentRange_->divisor;
  FormattedReading reading{divisor != 0.0f ? value / divisor : value};
  return reading.ToQuantity(currentRange_->precision, curAction.get()) + unit;
}

// --- Probes.

std::vector<Probe*> ProbeTool::allProbes() const {
  std::vector<Probe*> list;
  for (const engine::Ref<Probe>& probe : probes)
    list.push_back(probe.get());
  return list;
}

// Pass true to include the probes flagged alwaysGrabbedInVR, which otherwise stay out.
// ManageProbes comes last because it decides visibility from the states the resets leave behind.
void ProbeTool::RecallProbes(bool toolDisable) {
  if (auto* events = EventManager::Instance()) events->TriggerEvent("Stop Measuring");
  for (Probe* probe : allProbes()) {
    if (probe != nullptr && (toolDisable || !probe->alwaysGrabbedInVR)) probe->ResetProbe();
  }
  ManageProbes();
}

// Tests the suppress flag itself, unlike RecallProbes, which resets regardless of it.
void ProbeTool::RecallProbe(Probe* probe) {
  if (probe != nullptr && !suppressProbeResetOnToolDisable) probe->ResetProbe();
}

// Probes of the current mode need both a point and a snap. A probe of another mode fails the test
// if it is still active, unless it is marked dontDisableWhenNotNeeded. An empty list passes.
bool ProbeTool::IsProbesAttached() const {
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    if (probe->measurementType == _measurementType) {
      if (probe->currentMP() == nullptr || !probe->isAttached()) return false;
    } else if (probe->sceneObject()->activeInHierarchy() && !probe->dontDisableWhenNotNeeded) {
      return false;
    }
  }
  return true;
}

bool ProbeTool::AreProbesProbing() const {
  return std::any_of(probes.begin(), probes.end(),
                     [](const engine::Ref<Probe>& probe) { return probe && probe->isProbing(); });
}

void ProbeTool::ProbeAttached(Probe* probe) {
  if (auto* events = EventManager::Instance()) {
    // Raised for each attachment; the plural event follows only when IsProbesAttached holds for
    // the whole set.
    events->TriggerEvent(toolName + "ProbeAttached");
    if (IsProbesAttached()) events->TriggerEvent(toolName + "ProbesAttached");
  }
  if (currentSetting() == nullptr || probe == nullptr) return;
  WatchProperty(probe);
}

void ProbeTool::WatchProperty(Probe* probe) {
  // Erased before the checks below, so a probe that moved to a point with nothing to watch does
  // not keep its former watch.
  watches_.erase(probe);
  const ToolSetting* setting = currentSetting();
  if (setting == nullptr) return;
  const std::vector<Probe*> all = allProbes();
  const auto at = std::find(all.begin(), all.end(), probe);
  if (at == all.end()) return;
  const auto index = static_cast<int32_t>(at - all.begin());
  // Only the first measurement naming this probe is watched, as the map holds one connection per
  // probe.
  const auto measurement =
      std::find_if(setting->measurements.begin(), setting->measurements.end(),
                   [index](const ProbeMeasurement& m) { return m.probeIndex == index; });
  if (measurement == setting->measurements.end()) return;
  const auto node = probe->CurrentLocale();
  const auto property = node ? node->GetProperty(measurement->propertyType) : nullptr;
  if (!property) return;
  ProbeTool* self = this;
  watches_[probe] = property->OnValueChanged.Connect(
      engine::Delegate<float>([self](float) { self->UpdateReading(); }));
}

void ProbeTool::ProbeDetached(Probe* probe) {
  watches_.erase(probe);
}

// Counts live connections rather than map entries, since an entry may remain after its connection
// has ended.
size_t ProbeTool::watchedProperties() const {
  size_t live = 0;
  for (const auto& [probe, connection] : watches_)
    live += connection.connected() ? 1 : 0;
  return live;
}

// The old watches belong to properties of the previous model, so they are dropped and looked up
// again through each attached probe's present node. The final update also covers probes that no
// longer have one.
void ProbeTool::OnModelRebuilt() {
  watches_.clear();
  for (Probe* probe : allProbes()) {
    if (probe != nullptr && probe->state == Probe::State::Attached) WatchProperty(probe);
  }
  UpdateReading();
}

// Returns false as soon as an attached probe shares its node with a later one, and true otherwise,
// also when nothing is attached or no node is known.
bool ProbeTool::AreProbesAttachedToSame() const {
  const std::vector<Probe*> all = allProbes();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == nullptr || !all[i]->isAttached()) continue;
    const auto node = all[i]->CurrentLocale();
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (all[j] != nullptr && node && all[j]->CurrentLocale() == node) return false;
    }
  }
  return true;
}

// Only the first probe goes to the action. The second is sent home if it is attached, or shown if
// it was hidden, ready to be placed.
void ProbeTool::AttachProbeToObject(InteractionSystem::ActionObject* action) {
  if (action == nullptr || probes.empty() || !probes[0]) return;
  if (probes.size() > 1 && probes[1]) {
    if (probes[1]->isAttached()) {
      RecallProbe(probes[1].get());
    } else if (!probes[1]->sceneObject()->activeSelf()) {
      probes[1]->sceneObject()->SetActive(true);
    }
  }
  probes[0]->AttachToObject(action->sceneObject(), false);
  // Remembered because the formatting of readings depends on the kind of action being measured.
  curAction = action;
  if (!InteractionSystem::IsKindOf(action, "MeasurementLineAction"))
    OutlineManager::RemovePGOutline(probes[0]->sceneObject());
  ManageProbes();
}

void ProbeTool::InitializeProbes() {
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    Probe* p = probe.get();
    p->onProbing.AddListener(
        this, engine::Delegate<>([p] { OutlineManager::RemovePGOutline(p->sceneObject()); }));
    // The probe reports its attachment itself when it comes to rest; only a probe held
    // the whole time in VR reports on entering a point.
    if (engine::Application::isVR() && p->alwaysGrabbedInVR) {
      ProbeTool* self = this;
      p->onEnterBounds.AddListener(this, engine::Delegate<>([self, p] { self->ProbeAttached(p); }));
    }
  }
  // Comes after the listeners are added; the tool stays hidden until it is opened.
  sceneObject()->SetActive(false);
}

// In VR, shows at most one idle probe of the current mode: of three idle ones the first appears
// and the others hide, and once it is attached the next call shows the second. Probes in use are
// left untouched.
void ProbeTool::ManageProbes() {
  if (!engine::Application::isVR() || VRAutoManageProbes.empty()) return;
  bool shown = false;
  for (const engine::Ref<Probe>& probe : VRAutoManageProbes) {
    if (!probe) continue;
    if (probe->measurementType != _measurementType) {
      probe->sceneObject()->SetActive(false);
      continue;
    }
    if (probe->isAttached() || probe->isProbing()) continue;
    probe->sceneObject()->SetActive(!shown);
    shown = true;
  }
}

// --- Opening and closing.

void ProbeTool::ToolEnable() {
  // ToolDisable does nothing unless this tool is the active one, so the registration has to come
  // first.
  ToolManager::ActiveTool(this);
  followCamera = true;
  // The flag prevents a second subscription when the tool is opened twice without closing.
  if (!suppressProbeResetOnInspectorChange && !listeningForInspection_) {
    listeningForInspection_ = true;
    if (auto* events = Utilities::EventController::Instance())
      events->Subscribe("InspectionStarted", recallProbesAction_);
  }
  attachToMouseOnStartup = false;
  // On later openings the tool resumes the mode that ToolDisable saved; the first opening uses the
  // default instead.
  MeasurementType mode = ActiveType;
  if (firstEnable) {
    if (auto* controller = Electrical::SystemController::Instance();
        controller != nullptr && !listeningForSolves_) {
      // These connections are made once and kept while the tool is closed; OnDestroy ends them.
      listeningForSolves_ = true;
      ProbeTool* self = this;
      solveConnection_ = controller->onUpdateElectrical.Connect(
          engine::Delegate<>([self] { self->UpdateReading(); }));
      rebuildConnection_ =
          controller->onSystemReady.Connect(engine::Delegate<>([self] { self->OnModelRebuilt(); }));
    }
    if (engine::Application::isVR() && !VRAutoManageProbes.empty()) DockManagedProbes();
    mode = defaultMeasurementType;
  }
  if (mode != MeasurementType::Off) SetMeasurementType(mode);
  // Follows the mode change, so the probes are told about the opening with the new mode already
  // set.
  for (Probe* probe : allProbes()) {
    if (probe != nullptr) probe->OnToolEnable();
  }
  if (!engine::Application::isVR() && !layerChanged) {
    SceneObjectExtension::SetLayerRecursively(sceneObject(), "ProbeTools");
    layerChanged = true;
  }
  Tool::ToolEnable();
  firstEnable = false;
  if (engine::Application::isVR()) {
    InteractionDevice* device = InteractionManager::GetToolDevice();
    auto* hand = dynamic_cast<InteractionSystem::VRControllerDevice*>(device);
    if (Probe* held = SingleVrHeldProbe(); held != nullptr && hand != nullptr) {
      // The hand takes the probe at once: the learner holds it, not the tool.
      hand->ManualSnap(held, ToString(held->measurementType));
    } else if (device != nullptr) {
      device->snapFilter = "none";
      device->AddTrackedObject(this);
    }
  }
  ManageProbes();
}

// Applies only to a tool with exactly one probe that is flagged alwaysGrabbedInVR; otherwise null,
// and the device tracks the tool itself.
Probe* ProbeTool::SingleVrHeldProbe() const {
  if (probes.size() != 1 || !probes[0] || !probes[0]->alwaysGrabbedInVR) return nullptr;
  return probes[0].get();
}

void ProbeTool::DockManagedProbes() {
  VRProbeDockLeft = engine::Ref<engine::Transform>(transform()->Find("ProbeDockLeft"));
  VRProbeDockRight = engine::Ref<engine::Transform>(transform()->Find("ProbeDockRight"));
  const Probe* first = nullptr;
  for (const engine::Ref<Probe>& probe : VRAutoManageProbes) {
    if (probe) {
      first = probe.get();
      break;
    }
  }
  if (first == nullptr) return;
  // Without a left dock, the first managed probe's own position serves. All managed probes share
  // this one place, which works because ManageProbes shows one idle probe at a time.
  const engine::Vector3 dock =
      VRProbeDockLeft ? VRProbeDockLeft->position() : first->transform()->position();
  for (const engine::Ref<Probe>& probe : VRAutoManageProbes) {
    if (!probe) continue;
    probe->transform()->position(dock);
    // Taken after the move, so that the dock becomes the default; ToolDisable later calls
    // ResetTransform on the same positioner.
    if (auto* positioner = probe->GetComponent<InteractionSystem::DefaultPositioner>())
      positioner->SetAsDefault();
  }
}

void ProbeTool::ToolDisable() {
  if (ToolManager::ActiveTool() != this) return;
  if (!suppressProbeResetOnToolDisable) RecallProbes(false);
  // Switching to Off overwrites ActiveType, so the mode is saved first and put back afterwards for
  // the next opening.
  const MeasurementType keep = _measurementType;
  SetMeasurementType(MeasurementType::Off);
  ActiveType = keep;
  fixSetting = false;
  Tool::ToolDisable();
  if (!suppressProbeResetOnInspectorChange && listeningForInspection_) {
    listeningForInspection_ = false;
    if (auto* events = Utilities::EventController::Instance())
      events->Unsubscribe("InspectionStarted", recallProbesAction_);
  }
  InteractionDevice* device = InteractionManager::GetToolDevice();
  if (device != nullptr) {
    device->snapFilter.clear();
    device->RemoveTrackedObject(this);
  }
  if (engine::Application::isVR()) {
    if (Probe* held = SingleVrHeldProbe()) {
      // The earlier recall passes over a probe flagged alwaysGrabbedInVR, so it is reset here,
      // before the hand lets go of it.
      RecallProbes(true);
      if (auto* hand = dynamic_cast<InteractionSystem::VRControllerDevice*>(device))
        hand->ManualUnSnap(held);
    }
  }
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    if (auto* positioner = probe->GetComponent<InteractionSystem::DefaultPositioner>())
      positioner->ResetTransform();
    OutlineManager::RemovePGOutline(probe->sceneObject());
  }
}

void ProbeTool::BeginInteract(InteractionDevice* device) {
  if (device == nullptr) return;
  device->AddTrackedObject(this);
  // Limits what the device may snap to during the drag; EndInteract clears the filter again.
  device->snapFilter = "ProbeTool";
}

void ProbeTool::UpdateInteract(InteractionDevice* device, int32_t interactionIndex,
                               float completion) {
  (void)device;
  (void)interactionIndex;
  (void)completion;
}

void ProbeTool::EndInteract(InteractionDevice* device, int32_t success) {
  (void)success;
  if (device != nullptr) {
    device->RemoveTrackedObject(this);
    device->snapFilter.clear();
  }
  if (!engine::Application::isVR()) {
    // Outside VR a released tool becomes a child of the main camera and so moves with the view.
    // With no main camera its parent is unchanged.
    if (engine::Camera* camera = engine::Camera::main())
      transform()->SetParent(camera->transform(), true);
  }
}

}  // namespace Quorvanta::Instruments
