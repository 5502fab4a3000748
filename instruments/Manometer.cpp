/*
 * Computes the texts of a manometer from the pressure nodes under its probes. A plain tool polls
 * probe 0 on each Update, while a house-pressure tool recomputes in UpdateReading, driven by
 * solver updates, probe bounds events and changes of height. UpdateReading subtracts a reference
 * from an input and falls back to a remembered zone or the main body, plus a height-dependent
 * baseline, when a hose is not on a point. The remembered zone and the extremes live in the object
 * between calls, so a reading can depend on where the probes were before.
 */
#include "instruments/Manometer.h"

#include <algorithm>
#include <cmath>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/links/LinkToProperty.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/PerWorld.h"
#include "engine/ui/canvas/Canvas.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::Measurable;
using Electrical::SystemCalculator;

namespace {
engine::PerWorld<engine::Ref<Manometer>> instance;

// A zone path counts as open below this resistance.
constexpr float kOpenPath = 100.0f;

// A null node and a node without a pressure property both count as 0, just like a true zero. A
// caller that must tell them apart tests the node itself, as ShowPlainReading does.
float Pressure(const std::shared_ptr<Locale>& node) {
  const auto property = node ? node->GetProperty(Measurable::pressure) : nullptr;
  return property ? property->GetValue() : 0.0f;
}

// A missing index and an empty reference both give null, so UpdateReading can ask for probes 1 and
// 2 on a tool that has fewer.
Probe* ProbeAt(const std::vector<engine::Ref<Probe>>& probes, size_t index) {
  return index < probes.size() ? probes[index].get() : nullptr;
}

// The node under a probe that sits on a point, or null.
std::shared_ptr<Locale> Sensed(Probe* probe) {
  // Without a probe target the hose counts as off, whatever node CurrentLocale would give.
  // UpdateReading skips this test for the roaming probe, which needs only a zone.
  if (probe == nullptr || probe->GetProbeTarget() == nullptr) return nullptr;
  return probe->CurrentLocale();
}

void SortCanvas(WorldSpaceText* text, int32_t order) {
  if (text == nullptr) return;
  if (auto* canvas = text->sceneObject()->GetComponentInChildren<engine::Canvas>(true))
    canvas->sortingOrder(order);
}

void Show(WorldSpaceText* text, const std::string& value) {
  if (text != nullptr) text->SetText(value);
}
}  // namespace

Manometer* Manometer::Instance() {
  return instance->get();
}

Manometer::Manometer() = default;

// The remembered zone, its location and airflow node and both connections are left out, so a clone
// starts without a cached zone and without its source's subscriptions; its own Start connects it.
// The extremes are carried over. A new field has to be added here, or clones get its default.
Manometer::Manometer(const Manometer& other)
    : ProbeTool(other),
      display(other.display),
      infoDisplay(other.infoDisplay),
      decimalPlaces(other.decimalPlaces),
      isResnet(other.isResnet),
      outdoorLocale(other.outdoorLocale),
      basePressureLocale(other.basePressureLocale),
      mainbodyLocale(other.mainbodyLocale),
      mainbodyAirflowLocale(other.mainbodyAirflowLocale),
      groundFloorHeight(other.groundFloorHeight),
      topFloorHeight(other.topFloorHeight),
      stackEffect(other.stackEffect),
      minVal_(other.minVal_),
      maxVal_(other.maxVal_),
      lastHeight_(other.lastHeight_) {}

Manometer::~Manometer() = default;

// A new Ref field needs its own line here. The cached nodes are weak pointers, not Refs, and take
// no part.
void Manometer::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(display);
  remap(infoDisplay);
  remap(cachedInputLocation_);
}

void Manometer::Awake() {
  // Set before the base Awake, so that the base starts up with the type already in place.
  Measurement(MeasurementType::Resistance);
  ProbeTool::Awake();
  instance.Get() = this;
}

void Manometer::Start() {
  ProbeTool::Start();
  Manometer* self = this;
  if (auto* controller = Electrical::SystemController::Instance()) {
    // Captures by value, because the copy stored with the ready signal outlives this call. It
    // connects at once when the system is ready and otherwise on the first ready signal. The check
    // inside it avoids a second listener when the tool was enabled in the meantime, which would
    // refresh the reading twice per solve.
    auto listen = [self, controller] {
      if (self->listensForSolves()) return;
      self->solveConnection_ = controller->onUpdateElectrical.Connect(
          engine::Delegate<>([self] { self->UpdateReading(); }));
    };
    if (controller->systemReady) {
      listen();
    } else {
      readyConnection_ = controller->onSystemReady.Connect(engine::Delegate<>([self, listen] {
        self->readyConnection_.Disconnect();
        listen();
      }));
    }
  }
  const engine::Delegate<> refresh([self] { self->UpdateReading(); });
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    probe->onEnterBounds.AddListener(this, refresh);
    probe->onExitBounds.AddListener(this, refresh);
  }
  // The wiring below needs probes 0 to 2. A house-pressure tool with fewer still reads, since
  // UpdateReading treats a missing probe as a hose that is off.
  if (!isResnet || probes.size() < 3) return;
  if (Probe* reference = probes[0].get()) {
    reference->overrideToolSetting = true;
    // Only the type: no recall, no refresh.
    const engine::Delegate<> toResistance(
        [self] { self->Measurement(MeasurementType::Resistance); });
    reference->onReset.AddListener(this, toResistance);
    reference->onAttach.AddListener(this, toResistance);
  }
  if (Probe* roaming = probes[2].get()) {
    roaming->onEnterBounds.AddListener(this, refresh);
    roaming->alwaysProbing = true;
  }
}

// The instance is cleared only while it is still this tool, so destroying an older manometer
// leaves a newer one in place. Both connections hold a raw pointer to this tool and must be
// dropped before it is gone.
void Manometer::OnDestroy() {
  if (instance->get() == this) instance.Get() = nullptr;
  solveConnection_.Disconnect();
  readyConnection_.Disconnect();
  ProbeTool::OnDestroy();
}

void Manometer::ToolEnable() {
  ProbeTool::ToolEnable();
  // The manometer reads solves before it is first opened; once the tool's own listener
  // is up, its early one goes, so that a solve refreshes the reading once.
  if (listensForSolves()) solveConnection_.Disconnect();
  // Comes after the base call, so this type replaces whatever type was set before.
  Measurement(MeasurementType::Refrigerant_Pressure);
  SortCanvas(display.get(), 6);
  if (isResnet) SortCanvas(infoDisplay.get(), 6);
}

void Manometer::Update() {
  if (!isResnet) {
    ShowPlainReading();
    return;
  }
  const float height = transform()->position().y;
  // Compares with the height of the last refresh made here, not with the last frame, so slow drift
  // adds up. From a mark of 5.00, 5.08 does nothing; 5.12 refreshes and becomes the new mark.
  if (std::fabs(height - lastHeight_) > 0.1f) {
    UpdateReading();
    lastHeight_ = height;
  }
}

void Manometer::ShowPlainReading() {
  if (!display) return;
  const std::shared_ptr<Locale> node = Sensed(ProbeAt(probes, 0));
  const float pressure = Pressure(node);
  // A node without a finite pressure reads as nothing attached.
  if (!node || !std::isfinite(pressure)) {
    display->SetText("0.0");
    return;
  }
  // The number of decimals becomes the format text: 2 gives "F2".
  display->SetText(ReadingFormat::Format(pressure, "F" + std::to_string(decimalPlaces)));
}

// Scales the base node's constant by the tool's height and leaves the factor in stackEffect.
// Without a base node it returns 0 and stackEffect keeps its last value; a node without the
// constant gives 0 as well.
float Manometer::BaselinePressure() {
  const std::shared_ptr<Locale> base = basePressureLocale.locale();
  if (!base) return 0.0f;
  const float span = topFloorHeight - groundFloorHeight;
  if (span == 0.0f || !std::isfinite(span)) {
    // Both floors at one height: no gradient to follow.
    stackEffect = 0.0f;
  } else {
    const float y = transform()->position().y;
    // Maps the height to -1 at the ground floor and +1 at the top, clamped beyond both. With
    // floors at 4.5 and 6.0, a height of 5.625 gives t = 0.75 and a factor of 0.5, so a constant
    // of 4 adds 2; halfway up, at 5.25, nothing is added.
    const float t = std::clamp((y - groundFloorHeight) / span, 0.0f, 1.0f);
    stackEffect = -1.0f + 2.0f * t;
  }
  const auto strength = base->GetProperty(Measurable::constant);
  return (strength ? strength->GetValue() : 0.0f) * stackEffect;
}

float Manometer::MainbodyPressure() {
  const std::shared_ptr<Locale> body = mainbodyLocale.locale();
  // Without a main body node the baseline is dropped too.
  if (!body) return 0.0f;
  return BaselinePressure() + Pressure(body);
}

// Picks one airflow node and asks whether its resistance to the outdoors is below kOpenPath;
// exactly 100 counts as closed. The node comes from the point under probe 1, or from the main body
// when that probe has no point. If a piece is missing the path counts as closed, so the reading is
// not suppressed.
bool Manometer::WindowsOpen() const {
  const std::shared_ptr<Locale> outdoors = outdoorLocale.locale();
  if (!outdoors) return false;
  std::shared_ptr<Locale> candidate;
  Probe* input = ProbeAt(probes, 1);
  const Probe::MeasurementPoint* point = input != nullptr ? input->currentMP() : nullptr;
  if (point != nullptr) {
    if (!point->go) return false;
    const std::vector<Electrical::LinkToLocale*> links =
        point->go->GetComponentsInChildren<Electrical::LinkToLocale>(true);
    const Electrical::LinkToLocale* last = nullptr;
    for (const Electrical::LinkToLocale* link : links) {
      // The point's own link is passed over and the last of the others wins: with links own, B and
      // C the node is taken from C.
      if (link != point->l2l.get()) last = link;
    }
    if (last == nullptr) return false;
    candidate = last->localeIndex.locale();
  } else {
    candidate = mainbodyAirflowLocale.locale();
  }
  if (!candidate) return false;
  return SystemCalculator::GetResistance(outdoors.get(), candidate.get()) < kOpenPath;
}

// Settles the reference, then the input, then shows their difference. A plain tool leaves at once,
// since Update polls it instead.
void Manometer::UpdateReading() {
  if (!isResnet) return;
  float reference = 0.0f;
  std::string referenceName;
  if (const std::shared_ptr<Locale> node = Sensed(ProbeAt(probes, 0))) {
    reference = Pressure(node);
    referenceName = node->name;
  } else {
    Measurement(MeasurementType::Refrigerant_Pressure);
    // Must follow the Measurement call, so that ActiveType ends as Resistance whatever that call
    // does to it.
    ActiveType = MeasurementType::Resistance;
    referenceName = "Mainbody";
    reference = MainbodyPressure();
  }

  float input = 0.0f;
  std::string inputName;
  if (const std::shared_ptr<Locale> node = Sensed(ProbeAt(probes, 1))) {
    input = Pressure(node);
    inputName = node->name;
  } else {
    Probe* roaming = ProbeAt(probes, 2);
    // The cache changes only while the roaming probe is in a zone. After it leaves, the last zone
    // goes on serving as the input.
    if (const std::shared_ptr<Locale> zone = roaming ? roaming->CurrentLocale() : nullptr) {
      cachedInputLocale_ = zone;
      const Probe::MeasurementPoint* point = roaming->currentMP();
      cachedInputLocation_ = point != nullptr ? point->go : engine::Ref<engine::SceneObject>();
      if (engine::SceneObject* object = cachedInputLocation_.get()) {
        if (auto* link = object->GetComponent<Electrical::LinkToProperty>())
          cachedAirflowLocale_ = link->locale();
      }
    }
    // The cache does not keep nodes alive. Once the zone is gone the input falls back to the main
    // body; without an airflow node the zone's pressure is used with no path checks.
    const std::shared_ptr<Locale> zone = cachedInputLocale_.lock();
    const std::shared_ptr<Locale> airflow = cachedAirflowLocale_.lock();
    if (zone && airflow) {
      const std::shared_ptr<Locale> outdoors = outdoorLocale.locale();
      const std::shared_ptr<Locale> bodyAirflow = mainbodyAirflowLocale.locale();
      const float r1 = SystemCalculator::GetResistance(airflow.get(), outdoors.get());
      const float r2 = SystemCalculator::GetResistance(airflow.get(), bodyAirflow.get());
      const float read = r2 < kOpenPath ? Pressure(mainbodyLocale.locale()) : Pressure(zone);
      // An open path to the main body gives the zone the body's pressure, and an open path
      // outdoors forces 0, baseline included. With baseline 2, zone 3 and body 1, the input is 5
      // with both paths closed, 3 with only the body path open and 0 with the outdoor path open.
      // Multiplying by 0 keeps a non-finite pressure non-finite, so the check below still catches
      // it.
      input = (r1 < kOpenPath ? 0.0f : 1.0f) * (BaselinePressure() + read);
      inputName = zone->name;
    } else if (zone) {
      input = BaselinePressure() + Pressure(zone);
      inputName = zone->name;
    } else {
      inputName = "Mainbody";
      input = MainbodyPressure();
    }
  }

  // With both hoses off and no remembered zone, both sides are the main body pressure and the
  // difference is 0.
  const float difference = input - reference;
  if (WindowsOpen() || !std::isfinite(difference)) {
    // An open path, or a pressure that is not a number, reads as nothing attached.
    Show(display.get(), "0.0");
  } else {
    // Both extremes start at 0, so the minimum stays at or below 0 and the maximum at or above it:
    // differences of 3 and then 5 leave Min 0 and Max 5. One value can therefore pass only one of
    // them, and the else is enough. A suppressed reading leaves both unchanged.
    if (difference > maxVal_) {
      maxVal_ = difference;
    } else if (difference < minVal_) {
      minVal_ = difference;
    }
    Show(display.get(), ReadingFormat::Fixed(difference, 1));
  }
  // Runs in both cases, so the zone names follow the hoses even while the display reads 0.0.
  Show(infoDisplay.get(), "<color=#000080>Min: " + ReadingFormat::Fixed(minVal_, 1) +
                              "  Max: </color>" + ReadingFormat::Fixed(maxVal_, 1) +
                              "\n<color=#000080>Reference: " + referenceName + "\nInput: </color>" +
                              inputName);
}

}  // namespace Quorvanta::Instruments
