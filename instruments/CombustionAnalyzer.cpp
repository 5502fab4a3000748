/*
 * Shows the current property of a node, either the one under the first probe or the room's, in
 * three modes held in the inherited measurement type. ToolEnable wires the probe and ambient
 * signals on the first enable, then advances the mode through ModeToggled. Attachments, value
 * changes and mode changes lead to UpdateReading, which rebuilds the text from the present state,
 * so the result does not depend on which of them called it. The connections in probeWatches_
 * follow attach and detach, and OnDestroy drops them together with the ambient one.
 */
#include "instruments/CombustionAnalyzer.h"

#include <cmath>

#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "interaction/ActionObject.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::Measurable;

namespace {
engine::PerWorld<engine::Ref<CombustionAnalyzer>> instance;

std::shared_ptr<Electrical::PhysicalProperty> CurrentOf(const std::shared_ptr<Locale>& node) {
  return node ? node->GetProperty(Measurable::current) : nullptr;
}

// The general form of a 32-bit value; a value that is not a number shows nothing.
std::string Reading(double value) {
  // Infinity is blanked as well as NaN. Seven significant digits hide the noise of widening a
  // float: 0.1f is about 0.1000000015 as a double and still shows 0.1.
  return std::isfinite(value) ? ReadingFormat::Format(value, "G7") : "";
}
}  // namespace

CombustionAnalyzer* CombustionAnalyzer::Instance() {
  return instance->get();
}

// Connections are not copied, since their delegates point at the source analyzer; a copy starts
// with no live refresh.
CombustionAnalyzer::CombustionAnalyzer(const CombustionAnalyzer& other)
    : ProbeTool(other),
      display(other.display),
      ambientCo(other.ambientCo),
      ambientCOLocale(other.ambientCOLocale),
      windowMod(other.windowMod),
      modeArrow(other.modeArrow),
      windowObject(other.windowObject),
      onOffObjects(other.onOffObjects),
      clipBoardTrigger(other.clipBoardTrigger),
      hasPlayerEntered_(other.hasPlayerEntered_),
      isMeasuringFurnace_(other.isMeasuringFurnace_) {}

CombustionAnalyzer::~CombustionAnalyzer() = default;

void CombustionAnalyzer::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(display);
  remap(modeArrow);
  remap(windowObject);
  remap(onOffObjects);
  remap(clipBoardTrigger);
}

void CombustionAnalyzer::Awake() {
  // ToolEnable steps on from this mode before it shows anything, so if nothing else changes the
  // type, the first enable lands on Temperature, "Air free".
  Measurement(MeasurementType::Refrigerant_Pressure);
  ProbeTool::Awake();
  instance.Get() = this;
}

void CombustionAnalyzer::OnDestroy() {
  // A later analyzer may have taken the slot in its own Awake; only the current holder clears it.
  if (instance->get() == this) instance.Get() = nullptr;
  probeWatches_.clear();
  ambientWatch_.Disconnect();
  ProbeTool::OnDestroy();
}

void CombustionAnalyzer::ToolEnable() {
  // Read before the base call, so the wiring depends on the flag as it stood on entry. Wiring on
  // every enable would add the same listeners again.
  const bool first = firstEnable;
  ProbeTool::ToolEnable();
  if (first) {
    CombustionAnalyzer* self = this;
    for (const engine::Ref<Probe>& probe : probes) {
      if (!probe) continue;
      Probe* p = probe.get();
      p->onAttach.AddListener(this, engine::Delegate<>([self, p] {
                                self->UpdateReading();
                                self->SubscribeProbe(p);
                              }));
      // Leaving the node ends its refresh; leaving a sensed volume refreshes the reading.
      p->onDetach.AddListener(this,
                              engine::Delegate<>([self, p] { self->probeWatches_.erase(p); }));
      p->onExitBounds.AddListener(this, engine::Delegate<>([self] { self->UpdateReading(); }));
    }
    // Without a current property at this moment no watch is made, but UpdateReading still looks
    // the node up anew on each call. The mode test keeps a change in the room from redrawing a
    // flue reading.
    if (const auto ambient = CurrentOf(ambientCOLocale.locale())) {
      ambientWatch_ = ambient->OnValueChanged.Connect(engine::Delegate<float>([self](float) {
        if (self->Measurement() == MeasurementType::Current) self->UpdateReading();
      }));
    }
  }
  firstEnable = false;
  if (!hasPlayerEntered_ && clipBoardTrigger) clipBoardTrigger->TransitionToState("On");
  ModeToggled();
}

void CombustionAnalyzer::SubscribeProbe(Probe* probe) {
  // Erasing comes before the property check, so a probe moved to a node without a current property
  // does not keep the entry for the node it left.
  probeWatches_.erase(probe);
  const auto property = CurrentOf(probe->CurrentLocale());
  if (!property) return;
  CombustionAnalyzer* self = this;
  probeWatches_[probe] = property->OnValueChanged.Connect(
      engine::Delegate<float>([self](float) { self->UpdateReading(); }));
}

size_t CombustionAnalyzer::probeSubscriptions() const {
  size_t live = 0;
  for (const auto& [probe, connection] : probeWatches_)
    live += connection.connected() ? 1 : 0;
  return live;
}

void CombustionAnalyzer::ModeToggled() {
  struct Step {
    MeasurementType from, to;
    const char* arrow;
  };
  static constexpr Step kSteps[] = {
      {MeasurementType::Refrigerant_Pressure, MeasurementType::Temperature, "Air free"},
      {MeasurementType::Temperature, MeasurementType::Current, "Ambient CO"},
      {MeasurementType::Current, MeasurementType::Refrigerant_Pressure, "Normal CO"},
  };
  // The mode is taken once and the loop stops at its match, so one call moves one step:
  // Temperature goes to Current and no further. A type outside the table stays as it is, and so
  // does the arrow.
  const MeasurementType before = Measurement();
  for (const Step& step : kSteps) {
    if (step.from != before) continue;
    SetMeasurementType(step.to);
    if (modeArrow) modeArrow->TransitionToState(step.arrow);
    break;
  }
  RecallProbes(false);
  Show("");
  UpdateReading();
}

bool CombustionAnalyzer::isOnOffInState(const std::string& stateName) const {
  for (const engine::Ref<InteractionSystem::ActionObject>& object : onOffObjects) {
    // Objects inactive in the hierarchy do not count, whatever state they hold; an empty list
    // gives false.
    if (object && object->sceneObject()->activeInHierarchy() &&
        object->CurrentStateName == stateName)
      return true;
  }
  return false;
}

void CombustionAnalyzer::Show(const std::string& text) {
  if (display) display->SetText(text);
}

void CombustionAnalyzer::UpdateReading() {
  const MeasurementType mode = Measurement();
  if (mode == MeasurementType::Current) {
    const auto ambient = CurrentOf(ambientCOLocale.locale());
    const float level = ambient ? ambient->GetValue() : ambientCo;
    const bool closed = windowObject && windowObject->CurrentStateName == "closed";
    // The product in double, so that 9 x 1.1 shows 9.9 and not 9.900001.
    Show(closed ? Reading(static_cast<double>(level) * static_cast<double>(windowMod))
                : Reading(level));
  } else {
    // Blanking first means the return below, taken when the probe is on no node, leaves no old
    // flue value on the display.
    Show("");
  }
  Probe* probe = probes.empty() ? nullptr : probes[0].get();
  const std::shared_ptr<Locale> node = probe != nullptr ? probe->CurrentLocale() : nullptr;
  if (!node) return;
  // A furnace that is off shows 0 whatever its node holds, but only in this mode;
  // Refrigerant_Pressure still shows the node's value.
  if (mode == MeasurementType::Temperature && isMeasuringFurnace_ && isOnOffInState("Off")) {
    Show("0");
    return;
  }
  if (mode == MeasurementType::Temperature || mode == MeasurementType::Refrigerant_Pressure) {
    const auto current = CurrentOf(node);
    // A node without a current property shows 0, while a probe on no node leaves the display
    // blank.
    Show(Reading(current ? current->GetValue() : 0.0f));
  }
}

void CombustionAnalyzer::ProbeAttached(Probe* probe) {
  ProbeTool::ProbeAttached(probe);
  if (IsProbesAttached()) UpdateReading();
}

}  // namespace Quorvanta::Instruments
