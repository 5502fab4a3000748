/*
 * Runs a tool that is locked to resistance and shows its reading through a timer. Waking registers
 * the meter for its world and builds the refresh delegate, opening the tool starts the repeating
 * call, and each tick writes Reading() to the label that InitializeProbes looked up. Closing the
 * tool cancels the timer and blanks the label.
 */
#include "instruments/Megohmeter.h"

#include <cmath>

#include "electrical/SystemCalculator.h"
#include "electrical/model/Locale.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"
#include "engine/ui/text/Text.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::Instruments {

namespace {
engine::PerWorld<engine::Ref<Megohmeter>> instance;
}  // namespace

Megohmeter* Megohmeter::Instance() {
  return instance->get();
}

Megohmeter::Megohmeter() = default;

// Only the base part is copied; a copy gets its own delegate in Awake and its own label in
// InitializeProbes.
Megohmeter::Megohmeter(const Megohmeter& other) : ProbeTool(other) {}

Megohmeter::~Megohmeter() = default;

void Megohmeter::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(displayText_);
}

void Megohmeter::Awake() {
  Measurement(MeasurementType::Resistance);
  ProbeTool::Awake();
  instance.Get() = this;
  Megohmeter* self = this;
  refresh_ = engine::Delegate<>(this, [self] { self->RefreshReading(); });
}

void Megohmeter::OnDestroy() {
  // Cleared only while it still points here, so destroying an older meter leaves a later one
  // registered.
  if (instance->get() == this) instance.Get() = nullptr;
  ProbeTool::OnDestroy();
}

void Megohmeter::InitializeProbes() {
  ProbeTool::InitializeProbes();
  SetMeasurementType(MeasurementType::Resistance);
  displayText_ = sceneObject()->GetComponentInChildren<engine::Text>(true);
}

void Megohmeter::ChangeSetting(MeasurementType mode) {
  (void)mode;
  Measurement(MeasurementType::Resistance);
}

void Megohmeter::ToolEnable() {
  ProbeTool::ToolEnable();
  // One refresh at a time, however often the tool is opened.
  CancelInvoke(refresh_);
  InvokeRepeating(refresh_, 0.0f, kRefreshPeriod);
  firstEnable = false;
}

void Megohmeter::ToolDisable() {
  // Read before the base call, so the answer does not depend on what that call does to the active
  // tool.
  const bool wasOpen = ToolManager::ActiveTool() == this;
  ProbeTool::ToolDisable();
  if (!wasOpen) return;
  CancelInvoke(refresh_);
  // Put away it shows what the refresh would: nothing.
  if (engine::Text* label = displayText_.get()) label->text(std::string());
}

std::string Megohmeter::Reading() const {
  if (ToolManager::ActiveTool() != this || !IsProbesAttached() || probes.size() < 2 || !probes[0] ||
      !probes[1])
    return "";
  const std::shared_ptr<Electrical::Locale> a = probes[0]->CurrentLocale();
  const std::shared_ptr<Electrical::Locale> b = probes[1]->CurrentLocale();
  const double ohms = Electrical::SystemCalculator::GetResistance(a.get(), b.get());
  // An infinite or undefined resistance shows as blank, not as a number.
  if (!std::isfinite(ohms)) return "";
  // 2,360,000 ohms is 2.36 megohms and reads 2.4.
  const double megohms = ReadingFormat::RoundHalfAway(ohms / 1'000'000.0, 1);
  return ReadingFormat::General(static_cast<float>(megohms));
}

void Megohmeter::RefreshReading() {
  if (engine::Text* label = displayText_.get()) label->text(Reading());
}

}  // namespace Quorvanta::Instruments
