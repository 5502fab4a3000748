/*
 * Shows line temperature, pressure, saturation and superheat or subcooling for two hoses, the low
 * side on the left display and the high side on the right. Update asks SideText for both texts
 * each time, so attaching or removing a hose needs no refresh call of its own. InitializeProbes
 * adds the temperature clamps to the listeners set up by the base class, and ToolEnable finds the
 * display that Update waits for and lights its background.
 */
#include "instruments/DigitalManifoldGauge.h"

#include <cmath>

#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "instruments/ToolManager.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::Measurable;

namespace {
engine::PerWorld<engine::Ref<DigitalManifoldGauge>> instance;

float Value(const Locale& node, Measurable kind) {
  // A missing property reads as 0, which is finite, so SideText prints it as a number and does not
  // fall back to the unattached text.
  const auto property = node.GetProperty(kind);
  return property ? property->GetValue() : 0.0f;
}

// The nearest whole number, halves to even, as digits ("-0" never shows).
std::string Whole(double value) {
  // Rounding -0.4 gives -0.0, and adding 0.0 turns that into plain 0.0 before the digits are made.
  return ReadingFormat::Fixed(ReadingFormat::RoundHalfEven(value, 0) + 0.0, 0);
}
}  // namespace

DigitalManifoldGauge* DigitalManifoldGauge::Instance() {
  return instance->get();
}

// The copied refs still name the source's objects until RemapRefs redirects them. The albedo,
// emission and emission amount are plain values and need no remapping.
DigitalManifoldGauge::DigitalManifoldGauge(const DigitalManifoldGauge& other)
    : ProbeTool(other),
      tempProbes(other.tempProbes),
      displayBackground(other.displayBackground),
      displayAlbedo(other.displayAlbedo),
      displayEmission(other.displayEmission),
      leftHandDisplay(other.leftHandDisplay),
      rightHandDisplay(other.rightHandDisplay),
      display_(other.display_),
      displayEmissionAmount_(other.displayEmissionAmount_) {}

DigitalManifoldGauge::~DigitalManifoldGauge() = default;

void DigitalManifoldGauge::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(tempProbes);
  remap(displayBackground);
  remap(leftHandDisplay);
  remap(rightHandDisplay);
  remap(display_);
}

void DigitalManifoldGauge::Awake() {
  Measurement(MeasurementType::Refrigerant_Pressure);
  ProbeTool::Awake();
  instance.Get() = this;
}

void DigitalManifoldGauge::OnDestroy() {
  // A gauge woken later keeps its place when an older one is destroyed.
  if (instance->get() == this) instance.Get() = nullptr;
  ProbeTool::OnDestroy();
}

std::vector<Probe*> DigitalManifoldGauge::allProbes() const {
  std::vector<Probe*> list;
  // At most the first two probes count as hoses, matching the indexes 0 and 1 that Update passes
  // to SideText. The clamps follow them, null entries included.
  for (size_t i = 0; i < probes.size() && i < 2; ++i)
    list.push_back(probes[i].get());
  for (const engine::Ref<Probe>& clamp : tempProbes)
    list.push_back(clamp.get());
  return list;
}

void DigitalManifoldGauge::InitializeProbes() {
  ProbeTool::InitializeProbes();
  DigitalManifoldGauge* self = this;
  for (const engine::Ref<Probe>& clamp : tempProbes) {
    // Empty slots are skipped because the delegates below keep the raw pointer and use it when the
    // signal fires.
    if (!clamp) continue;
    Probe* p = clamp.get();
    p->onProbing.AddListener(
        this, engine::Delegate<>([self, p] { self->SetProbeActive(p->measurementType); }));
    p->onAttach.AddListener(this, engine::Delegate<>([self, p] { self->ProbeAttached(p); }));
    if (auto* collider = p->GetComponent<engine::MeshCollider>()) collider->enabled(false);
  }
}

void DigitalManifoldGauge::ToolEnable() {
  ProbeTool::ToolEnable();
  Measurement(MeasurementType::Refrigerant_Pressure);
  // Looked up only while unset, so a display assigned earlier or copied from another gauge is
  // kept.
  if (!display_) display_ = sceneObject()->GetComponentInChildren<WorldSpaceText>(true);
  if (displayBackground) {
    if (auto* renderer = displayBackground->GetComponent<engine::Renderer>()) {
      if (engine::Material* material = renderer->material()) {
        material->SetColor("_MainTex", displayAlbedo);
        material->SetColor("_EmissionColor", displayEmission);
        material->EnableKeyword("_Emission");
        material->SetFloat("_Emission", displayEmissionAmount_);
      }
    }
    displayBackground->SetActive(true);
  }
  firstEnable = false;
}

void DigitalManifoldGauge::ToolDisable() {
  // When another tool is active, the call changes nothing, and the background keeps its state.
  if (ToolManager::ActiveTool() != this) return;
  if (displayBackground) displayBackground->SetActive(false);
  ProbeTool::ToolDisable();
}

std::string DigitalManifoldGauge::SideText(size_t hose, bool lowSide) const {
  const char* unattached = lowSide ? kLowSideUnattached : kHighSideUnattached;
  // A hose index past the end of the list is treated like an empty slot and gives the unattached
  // text.
  const Probe* probe = hose < probes.size() ? probes[hose].get() : nullptr;
  // Both tests are needed: a probe that has a node but does not report itself attached shows no
  // reading.
  const std::shared_ptr<Locale> node =
      probe != nullptr && probe->isAttached() ? probe->CurrentLocale() : nullptr;
  if (!node) return unattached;
  const float line = Value(*node, Measurable::temperature);
  const float pressure = Value(*node, Measurable::pressure);
  // The saturation temperature is read from the node's constant property; it is the evap or cond
  // line and one side of the subtraction below.
  const float saturation = Value(*node, Measurable::constant);
  // A reading that is not a number shows as a hose on nothing.
  if (!std::isfinite(line) || !std::isfinite(pressure) || !std::isfinite(saturation))
    return unattached;
  // Superheat and subcooling round after the subtraction, not from the rounded parts.
  const double heat =
      lowSide ? static_cast<double>(line) - saturation : static_cast<double>(saturation) - line;
  // The printed parts may not add up. On the low side, a line of 50.4 and a saturation of 40.6
  // show 50 and 41, yet superheat is 9.8 and shows 10, not 9. A negative difference is printed
  // with its sign.
  return Whole(line) + " line \n--------\n" + Whole(pressure) + " psig\n--------\n" +
         Whole(saturation) + (lowSide ? " evap " : " cond ") + "\n--------\n" + Whole(heat) +
         (lowSide ? " super " : " sub ");
}

void DigitalManifoldGauge::Update() {
  // Until ToolEnable has found a display, neither side is written; after that each side needs only
  // its own text object.
  if (!display_) return;
  if (leftHandDisplay) leftHandDisplay->SetText(SideText(0, true));
  if (rightHandDisplay) rightHandDisplay->SetText(SideText(1, false));
}

}  // namespace Quorvanta::Instruments
