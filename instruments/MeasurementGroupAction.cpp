/*
 * Finishes a step once the tool named by probeToolName has its probes on the group's own points.
 * Initialize picks the measurement points out of ChildActions and subscribes CheckProbeTargets to
 * the tool's attach events; each such event then tests the open tool and may call OnFinish.
 * OnDisable drops the subscriptions, so Initialize has to run again before the group hears those
 * events. The filtered points also serve to refresh the highlights when the trainer is toggled or
 * the group finishes.
 */
#include "instruments/MeasurementGroupAction.h"

#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Multimeter.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::Instruments {

// The filtered points and the subscribed event names are left out: a copy fills them in its own
// Initialize.
MeasurementGroupAction::MeasurementGroupAction(const MeasurementGroupAction& other)
    : GroupAction(other),
      probeToolName(other.probeToolName),
      measurementType(other.measurementType),
      measurementActions(other.measurementActions) {}

void MeasurementGroupAction::RemapRefs(const engine::RefRemap& remap) {
  GroupAction::RemapRefs(remap);
  remap(measurementActions);
  remap(_measurementActions);
}

void MeasurementGroupAction::Initialize() {
  GroupAction::Initialize();
  _measurementActions.clear();
  for (const engine::Ref<ActionObject>& child : ChildActions) {
    if (!child) continue;
    if (auto* point = dynamic_cast<MeasurementAction*>(child.get())) {
      _measurementActions.emplace_back(point);
    } else {
      engine::Log::Warning("Measurement group " + id + ": child " + child->id +
                               " is not a measurement point and is skipped",
                           this);
    }
  }
  auto* events = EventManager::Instance();
  // An empty listenedAll_ means "not subscribed yet", so a repeated Initialize does not listen
  // twice.
  if (events != nullptr && listenedAll_.empty()) {
    MeasurementGroupAction* self = this;
    listener_ = engine::Delegate<>(this, [self] { self->CheckProbeTargets(); });
    listenedAll_ = probeToolName + "ProbesAttached";
    events->StartListening(listenedAll_, listener_);
    // One probe is enough to finish a group with a single point, so the single-probe event is
    // heard as well. Current is excepted: with a multimeter it depends on the clamp probe.
    if (ChildActions.size() == 1 && measurementType != MeasurementType::Current &&
        measurementType != MeasurementType::DC_Current) {
      listenedOne_ = probeToolName + "ProbeAttached";
      events->StartListening(listenedOne_, listener_);
    }
  }
  // Probes that are already in place when the group starts have raised their event earlier, so the
  // highlights are brought up to date here.
  auto* tool = dynamic_cast<ProbeTool*>(ToolManager::ActiveTool());
  if (tool != nullptr && tool->IsProbesAttached()) SetChildHighlighting();
}

void MeasurementGroupAction::ResetAction(bool isRewind) {
  GroupAction::ResetAction(isRewind);
}

void MeasurementGroupAction::ToggleTrainer(bool trainerOn) {
  GroupAction::ToggleTrainer(trainerOn);
  SetChildHighlighting();
}

void MeasurementGroupAction::OnFinish() {
  GroupAction::OnFinish();
  SetChildHighlighting();
}

void MeasurementGroupAction::OnDisable() {
  Interaction::OnDisable();
  auto* events = EventManager::Instance();
  if (events == nullptr) return;
  // The names stored at subscription are used, so a later change of probeToolName cannot leave a
  // listener behind.
  if (!listenedAll_.empty()) events->StopListening(listenedAll_, listener_);
  if (!listenedOne_.empty()) events->StopListening(listenedOne_, listener_);
  listenedAll_.clear();
  listenedOne_.clear();
}

void MeasurementGroupAction::SetChildHighlighting() {
  for (const engine::Ref<MeasurementAction>& point : _measurementActions) {
    if (point) point->SetHighlighting();
  }
}

bool MeasurementGroupAction::IsChild(engine::SceneObject* object) const {
  if (object == nullptr) return false;
  auto* step = object->GetComponent<ActionObject>();
  if (step == nullptr) return false;
  for (const engine::Ref<ActionObject>& child : ChildActions) {
    if (child.get() == step) return true;
  }
  return false;
}

void MeasurementGroupAction::CheckProbeTargets() {
  auto* tool = dynamic_cast<ProbeTool*>(ToolManager::ActiveTool());
  if (!activeAction() || tool == nullptr || tool->toolName != probeToolName) return;
  auto* meter = dynamic_cast<Multimeter*>(tool);
  if (meter != nullptr && (measurementType == MeasurementType::Current ||
                           measurementType == MeasurementType::DC_Current)) {
    if (!meter->clampProbe || !IsChild(meter->clampProbe->GetProbeTarget())) return;
  } else if (ChildActions.size() == 1) {
    for (Probe* probe : tool->allProbes()) {
      if (probe != nullptr && IsChild(probe->GetProbeTarget())) {
        OnFinish();
        return;
      }
    }
    return;
  } else {
    for (const engine::Ref<Probe>& probe : tool->probes) {
      // Probes set to another type are passed over, but one matching probe off the children ends
      // the check.
      if (!probe || probe->measurementType != measurementType) continue;
      if (!IsChild(probe->GetProbeTarget())) return;
    }
  }
  // Only the clamp case and the case of several points get here; a single point has returned
  // above.
  if (tool->AreProbesAttachedToSame()) OnFinish();
}

}  // namespace Quorvanta::Instruments
