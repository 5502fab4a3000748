/*
 * Turns a probe tool into a yes-or-no detector whose result appears as the state of an indicator
 * object. Awake selects Voltage before the base class wakes, and InitializeProbes selects it again
 * once the base has set up the probes. Each attachment then reads the stored pd of the probe's
 * node and picks the state.
 */
#include "instruments/GasSniffer.h"

#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/Probe.h"
#include "interaction/ActionObject.h"

namespace Quorvanta::Instruments {

namespace {
engine::PerWorld<engine::Ref<GasSniffer>> instance;
}  // namespace

GasSniffer* GasSniffer::Instance() {
  return instance->get();
}

// hasPlayerEntered_ is not copied, so a clone starts with false and its ToolEnable can still
// switch the indicator to On.
GasSniffer::GasSniffer(const GasSniffer& other)
    : ProbeTool(other), indicatorObject(other.indicatorObject) {}

GasSniffer::~GasSniffer() = default;

void GasSniffer::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(indicatorObject);
}

void GasSniffer::Awake() {
  Measurement(MeasurementType::Voltage);
  ProbeTool::Awake();
  instance.Get() = this;
}

void GasSniffer::OnDestroy() {
  // A sniffer woken later may have taken over the pointer, and clearing it unconditionally would
  // lose that one.
  if (instance->get() == this) instance.Get() = nullptr;
  ProbeTool::OnDestroy();
}

void GasSniffer::InitializeProbes() {
  ProbeTool::InitializeProbes();
  SetMeasurementType(MeasurementType::Voltage);
}

void GasSniffer::ToolEnable() {
  ProbeTool::ToolEnable();
  if (!hasPlayerEntered_ && indicatorObject) indicatorObject->TransitionToState("On");
}

void GasSniffer::ProbeAttached(Probe* probe) {
  ProbeTool::ProbeAttached(probe);
  const std::shared_ptr<Electrical::Locale> node =
      probe != nullptr ? probe->CurrentLocale() : nullptr;
  if (!node || !indicatorObject) return;
  // The stored value, not one a property kind derives from it.
  const auto pd = node->GetProperty(Electrical::Measurable::pd);
  indicatorObject->TransitionToState(pd && pd->value == 1.0f ? "Glow" : "No Glow");
}

}  // namespace Quorvanta::Instruments
