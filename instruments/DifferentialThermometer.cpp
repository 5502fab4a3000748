/*
 * Lists whole-number temperatures for one of two probe groups, the clamps in probes or the duct
 * probes in ductProbes. ListenToProbes hooks both groups, and their signals set isClamping_, the
 * flag that chooses the group RefreshDisplay reads on every Update. The listeners can only be
 * added once the probe list is filled, so InitializeProbes may hand that work to a routine that
 * waits for it.
 */
#include "instruments/DifferentialThermometer.h"

#include <cmath>

#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

namespace {
engine::PerWorld<engine::Ref<DifferentialThermometer>> instance;
}  // namespace

DifferentialThermometer* DifferentialThermometer::Instance() {
  return instance->get();
}

DifferentialThermometer::DifferentialThermometer() = default;

DifferentialThermometer::DifferentialThermometer(const DifferentialThermometer& other)
    : ProbeTool(other),
      ductProbes(other.ductProbes),
      display(other.display),
      isClamping_(other.isClamping_) {}

DifferentialThermometer::~DifferentialThermometer() = default;

void DifferentialThermometer::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(ductProbes);
  remap(display);
}

void DifferentialThermometer::Awake() {
  ProbeTool::Awake();
  instance.Get() = this;
}

void DifferentialThermometer::OnDestroy() {
  if (instance->get() == this) instance.Get() = nullptr;
  ProbeTool::OnDestroy();
}

void DifferentialThermometer::Start() {
  if (engine::Application::isPlaying()) ProbeTool::Start();
}

// Null entries stay in the list, so callers have to test each pointer, as IsAnyProbeAttached does.
std::vector<Probe*> DifferentialThermometer::allProbes() const {
  std::vector<Probe*> list;
  for (size_t i = 0; i < probes.size() && i < 2; ++i)
    list.push_back(probes[i].get());
  for (const engine::Ref<Probe>& probe : ductProbes)
    list.push_back(probe.get());
  return list;
}

void DifferentialThermometer::InitializeProbes() {
  // The tool's object stays active: the list reads while the tool is away.
  if (sceneObject()->activeInHierarchy()) {
    StartRoutine(InitializeProbes2());
  } else if (!probes.empty()) {
    // Nothing waits on this path: with the object inactive, the listeners are added at once and
    // only if probes is already filled.
    ListenToProbes();
  }
}

engine::Routine DifferentialThermometer::InitializeProbes2() {
  // Checks once per frame and does not wait at all when the probes are already there. Duct probes
  // are not waited for; ListenToProbes hooks those present when the loop ends.
  while (probes.empty())
    co_await engine::Wait::NextFrame();
  ListenToProbes();
}

void DifferentialThermometer::ListenToProbes() {
  DifferentialThermometer* self = this;
  // The group flag is captured by value for each probe, so a signal needs no search to learn which
  // group its probe belongs to. On attach the flag is set before ProbeAttached, so code run from
  // there already sees the new group.
  auto listen = [this, self](Probe* p, bool clamp) {
    p->onProbing.AddListener(this, engine::Delegate<>([self, p, clamp] {
                               self->SetProbeActive(p->measurementType);
                               self->isClamping_ = clamp;
                             }));
    // A probe seated without being carried (a skipped step, a scripted learner) lists its
    // group too; a carried one was picked up from the same group, so nothing changes.
    p->onAttach.AddListener(this, engine::Delegate<>([self, p, clamp] {
                              self->isClamping_ = clamp;
                              self->ProbeAttached(p);
                            }));
  };
  for (const engine::Ref<Probe>& probe : probes) {
    if (probe) listen(probe.get(), true);
  }
  for (const engine::Ref<Probe>& probe : ductProbes) {
    if (probe) listen(probe.get(), false);
  }
}

void DifferentialThermometer::ToolEnable() {
  ProbeTool::ToolEnable();
  // Set after the base call, so Temperature holds whatever type the base leaves behind.
  Measurement(MeasurementType::Temperature);
}

bool DifferentialThermometer::IsProbesAttached() const {
  // One complete group is enough: if the base check fails, the duct probes can still satisfy it. A
  // null duct probe counts as unattached.
  if (ProbeTool::IsProbesAttached()) return true;
  for (const engine::Ref<Probe>& probe : ductProbes) {
    if (!probe || !probe->CurrentLocale()) return false;
  }
  return true;
}

bool DifferentialThermometer::IsAnyProbeAttached() const {
  for (const Probe* probe : allProbes()) {
    if (probe != nullptr && probe->CurrentLocale()) return true;
  }
  return false;
}

void DifferentialThermometer::Update() {
  RefreshDisplay();
}

void DifferentialThermometer::RefreshDisplay() {
  // This test covers both groups, while the loop below reads only the active one. With a clamp
  // attached and the duct group active but without targets, the text becomes empty instead of
  // being kept.
  if (!display || !IsAnyProbeAttached()) return;
  std::string text;
  for (const engine::Ref<Probe>& probe : isClamping_ ? probes : ductProbes) {
    if (!probe || probe->GetProbeTarget() == nullptr) continue;
    const std::shared_ptr<Electrical::Locale> node = probe->CurrentLocale();
    const auto property = node ? node->GetProperty(Electrical::Measurable::temperature) : nullptr;
    // A probe that has a target but no node or no temperature property is listed as 0, not left
    // out.
    const float value = property ? property->GetValue() : 0.0f;
    // A temperature that is not a number reads as a probe off its point.
    if (!std::isfinite(value)) continue;
    const double rounded = ReadingFormat::RoundHalfEven(value, 0);
    // Halves go to the even number, so 72.5 shows 72 and 73.5 shows 74. A value of -0.4 rounds to
    // -0.0, which equals 0.0 and is replaced by it, so no minus sign appears.
    text += ReadingFormat::General(static_cast<float>(rounded == 0.0 ? 0.0 : rounded)) + "\n";
  }
  display->SetText(text);
}

}  // namespace Quorvanta::Instruments
