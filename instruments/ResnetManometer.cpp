/*
 * Drives a two-gauge manometer whose displays show differences between pairs of probes. The active
 * flags of the blower door and duct blaster objects decide which gauges and tubes are visible;
 * this is worked out on every enable and shortly after either trigger changes state.
 * Independently, each frame recomputes the numbers of the visible gauges. Probes are addressed by
 * fixed index: 0 to 3 feed the left gauge and 4 to 7 the right, pressures first and airflows
 * second, so the order of the probe list matters.
 */
#include "instruments/ResnetManometer.h"

#include <algorithm>
#include <array>

#include "core/ScenarioStages.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "interaction/OutlineManager.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::Measurable;
using InteractionSystem::ActionObject;
using InteractionSystem::ActionObjectController;
using InteractionSystem::OutlineManager;

namespace {

// The flag arrays passed to ShowTubes follow this order, so {true, false, true, false} shows the
// two top tubes and hides the bottom ones.
constexpr std::array<const char*, 4> kTubes = {
    "manometer/tube_lefttop", "manometer/tube_leftbottom", "manometer/tube_righttop",
    "manometer/tube_rightbottom"};

void ShowTubes(engine::SceneObject* gauge, std::array<bool, 4> on) {
  if (gauge == nullptr) return;
  for (size_t i = 0; i < kTubes.size(); ++i) {
    if (engine::Transform* tube = gauge->transform()->Find(kTubes[i]))
      tube->sceneObject()->SetActive(on[i]);
  }
}

// Tests the object's own flag, so an inactive parent does not change which set-up UpdateManometer
// sees; the displays use the hierarchy test below instead.
bool ActiveSelf(const engine::Ref<engine::SceneObject>& object) {
  return object && object->activeSelf();
}

bool ActiveInHierarchy(const engine::Ref<engine::SceneObject>& object) {
  return object && object->activeInHierarchy();
}

// The property of the node under a visible probe, if any.
bool ProbeValue(const ProbeTool& tool, size_t index, Measurable kind, float* value) {
  Probe* probe = index < tool.probes.size() ? tool.probes[index].get() : nullptr;
  if (probe == nullptr || !probe->sceneObject()->activeInHierarchy()) return false;
  const std::shared_ptr<Locale> node = probe->CurrentLocale();
  if (!node) return false;
  // A node that lacks the property still counts as found and reads 0. Only a missing or hidden
  // probe, or one without a node, returns false and leaves the caller's value untouched, which the
  // fallbacks in RefreshDisplays depend on.
  const auto property = node->GetProperty(kind);
  *value = property ? property->GetValue() : 0.0f;
  return true;
}

bool SelectorPressure(const Electrical::LocaleSelector& selector, float* value) {
  const std::shared_ptr<Locale> node = selector.locale();
  if (!node) return false;
  const auto property = node->GetProperty(Measurable::pressure);
  *value = property ? property->GetValue() : 0.0f;
  return true;
}

void Show(const engine::Ref<WorldSpaceText>& text, float value, const char* unit) {
  // Whole numbers with halves away from zero: 24.5 shows as "25 Pa" and -0.3 as "0 Pa".
  if (text) text->SetText(ReadingFormat::Fixed(value, 0) + unit);
}

}  // namespace

ResnetManometer::ResnetManometer() = default;

// The cached probe types are left out, so a copy starts with an empty list and fills it from its
// own probes.
ResnetManometer::ResnetManometer(const ResnetManometer& other)
    : ProbeTool(other),
      manometerRight(other.manometerRight),
      manometerLeft(other.manometerLeft),
      displayLeftA(other.displayLeftA),
      displayLeftB(other.displayLeftB),
      displayRightA(other.displayRightA),
      displayRightB(other.displayRightB),
      outdoorLocale(other.outdoorLocale),
      mainbodyPsiLocale(other.mainbodyPsiLocale),
      mainbodyCFMLocale(other.mainbodyCFMLocale),
      ductingPsiLocale(other.ductingPsiLocale),
      ductingCFMLocale(other.ductingCFMLocale),
      blowerDoor(other.blowerDoor),
      ductBlaster(other.ductBlaster) {}

ResnetManometer::~ResnetManometer() = default;

void ResnetManometer::RemapRefs(const engine::RefRemap& remap) {
  ProbeTool::RemapRefs(remap);
  remap(manometerRight);
  remap(manometerLeft);
  remap(displayLeftA);
  remap(displayLeftB);
  remap(displayRightA);
  remap(displayRightB);
  remap(blowerDoor);
  remap(ductBlaster);
}

void ResnetManometer::Awake() {
  ProbeTool::Awake();
}

void ResnetManometer::Start() {
  ProbeTool::Start();
  // The set-up is handed to the loading stages instead of being called here. ToolEnable fills an
  // empty type cache itself, so it does not depend on this step having run.
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::Tool,
                                   engine::Bind(this, &ResnetManometer::InitializeResnetManometer),
                                   {}, 1.0f);
}

void ResnetManometer::InitializeResnetManometer() {
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    probe->overrideToolSetting = true;
    probe->dontResizeProbe = true;
  }
  ActiveType = Measurement();
  CacheProbeTypes();
}

void ResnetManometer::CacheProbeTypes() {
  cachedProbeTypes_.clear();
  // An empty probe slot still gets an entry, so that cache indices match probe indices when the
  // types are restored.
  for (const engine::Ref<Probe>& probe : probes)
    cachedProbeTypes_.push_back(probe ? probe->measurementType : MeasurementType::Off);
}

void ResnetManometer::RestoreProbeTypes() {
  for (size_t i = 0; i < probes.size() && i < cachedProbeTypes_.size(); ++i) {
    if (probes[i]) probes[i]->measurementType = cachedProbeTypes_[i];
  }
}

void ResnetManometer::InitializeProbes() {
  ResnetManometer* self = this;
  for (const engine::Ref<Probe>& probe : probes) {
    if (!probe) continue;
    Probe* p = probe.get();
    p->onProbing.AddListener(this, engine::Delegate<>([self, p] {
                               OutlineManager::RemovePGOutline(p->sceneObject());
                               // Probing puts the tool's mode to Off, while the displays go on
                               // reading pressure and current directly from the probed nodes.
                               self->Measurement(MeasurementType::Off);
                             }));
    p->onAttach.AddListener(this, engine::Delegate<>([self, p] { self->ProbeAttached(p); }));
  }
  // The tool's object stays active: the gauges read while the tool is away.
}

void ResnetManometer::ToolEnable() {
  ActiveType = Measurement();
  // The types must be cached before the base enable and restored after it, so that whatever the
  // base does to them, each probe ends with its own type.
  if (cachedProbeTypes_.empty()) CacheProbeTypes();
  ProbeTool::ToolEnable();
  // Only on the first enable; repeating it would add the trigger handlers again.
  if (firstEn_) ListenToTriggers();
  RestoreProbeTypes();
  UpdateManometer();
  firstEn_ = false;
}

void ResnetManometer::ListenToTriggers() {
  struct Trigger {
    const char* id;
    std::array<const char*, 2> states;
  };
  ResnetManometer* self = this;
  const engine::Delegate<> later([self] {
    // Starts no routine while the tool's object is inactive; the next ToolEnable calls
    // UpdateManometer anyway.
    if (self->sceneObject()->activeInHierarchy())
      self->StartRoutine(self->WaitThenUpdateManometer());
  });
  // All the listed states share one handler, so the order of the names has no effect. An action or
  // state that cannot be found is skipped.
  for (const Trigger& trigger : {Trigger{"BlowerDoorTrigger", {"TurnOff", "TurnOn"}},
                                 Trigger{"DuctBlasterTrigger", {"TurnOn", "TurnOff"}}}) {
    ActionObject* action = ActionObjectController::GetActionObjectById(trigger.id);
    if (action == nullptr) continue;
    for (const char* name : trigger.states) {
      if (const auto state = action->GetStateByName(name))
        state->StateEntry.AddListener(this, later);
    }
  }
}

engine::Routine ResnetManometer::WaitThenUpdateManometer() {
  // The active flags are therefore read as they stand 0.1 seconds after the state was entered, not
  // at the moment of entry.
  co_await engine::Wait::Seconds(0.1f);
  UpdateManometer();
}

void ResnetManometer::UpdateManometer() {
  const bool door = ActiveSelf(blowerDoor);
  const bool blaster = ActiveSelf(ductBlaster);
  if (manometerLeft) manometerLeft->SetActive(blaster);
  // The right gauge is hidden only when the blaster is active alone. With neither device active it
  // is the one gauge shown, and the return below leaves tubes, door state and probes as they were.
  if (manometerRight) manometerRight->SetActive(door || !blaster);
  if (!door && !blaster) return;
  if (blaster) ShowTubes(manometerLeft.get(), {true, false, true, false});
  if (door) {
    ShowTubes(manometerRight.get(), blaster ? std::array<bool, 4>{true, true, false, false}
                                            : std::array<bool, 4>{false, true, true, false});
  }
  // Both devices give "Blow", the door alone "Suck" and the blaster alone "Off"; the state goes to
  // the blower door's action even when that object is inactive.
  const char* state = door && blaster ? "Blow" : door ? "Suck" : "Off";
  if (blowerDoor) {
    if (auto* action = blowerDoor->GetComponent<ActionObject>()) action->TransitionToState(state);
  }
  // Comes last, so visibility is judged after the gauges have been switched.
  for (const engine::Ref<Probe>& probe : probes) {
    if (probe && probe->sceneObject()->activeInHierarchy()) probe->ResetProbe();
  }
}

void ResnetManometer::Update() {
  RefreshDisplays();
}

void ResnetManometer::RefreshDisplays() {
  // Each hose pair: the pressure of a hose's node, else the main body's.
  auto pressure = [this](size_t index, float* value) {
    // The main body is asked only when the probe gives no value; if both fail, the value passed in
    // survives.
    return ProbeValue(*this, index, Measurable::pressure, value) ||
           SelectorPressure(mainbodyPsiLocale, value);
  };
  auto airflow = [this](size_t index) {
    float value = 0.0f;
    // Airflow has no fallback: a channel without a node counts as 0.
    return ProbeValue(*this, index, Measurable::current, &value) ? value : 0.0f;
  };
  float p0 = 0.0f;
  float p1 = 0.0f;
  if (ActiveInHierarchy(manometerLeft)) {
    pressure(0, &p0);
    pressure(1, &p1);
    // Second hose minus first: 5 and 30 show "25 Pa", and swapping the hoses shows "-25 Pa".
    Show(displayLeftA, p1 - p0, " Pa");
    Show(displayLeftB, airflow(3) - airflow(2), " CFM");
  }
  if (ActiveInHierarchy(manometerRight)) {
    // Without a value of its own a channel keeps the left gauge's.
    float p4 = p0;
    // With the left gauge hidden, p0 and p1 are still 0, so that is what the right channels start
    // from.
    float p5 = p1;
    pressure(4, &p4);
    pressure(5, &p5);
    Show(displayRightA, p5 - p4, " Pa");
    // Only this airflow is bounded: a difference of -12 shows "0 CFM" here, while the left gauge
    // would show it as negative.
    Show(displayRightB, std::clamp(airflow(7) - airflow(6), 0.0f, kMaxRightAirflow), " CFM");
  }
}

}  // namespace Quorvanta::Instruments
