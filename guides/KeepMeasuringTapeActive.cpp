/*
 * Keeps a measuring tape in place while a procedure guide needs it. Probe 0 is the hook and probe
 * 1 the free end. Start caches the free end, listens for its attachments and begins a repeating
 * check. An attachment leads to FixProbeRotation, which recalls the probes if the end is on no
 * measurement point after a short wait. The repeating check puts a loose hook back on the object
 * that the current guide card's action names.
 */
#include "guides/KeepMeasuringTapeActive.h"

#include <memory>
#include <string>

#include "core/SystemModule.h"
#include "electrical/links/LinkToLocale.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "instruments/WireReference.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"

namespace Quorvanta::Instruments {

namespace {

using UI::ResourceUI::ProcedureGuideWindowData;

constexpr float kCheckDelay = 0.3f;  // seconds before a free end's place is checked
constexpr float kRepeat = 0.5f;      // seconds between checks of the hook

// A tape with too few probes gives null, which callers treat as having no such end.
Probe* ProbeAt(const ProbeTool* tool, size_t index) {
  if (tool == nullptr || index >= tool->probes.size()) return nullptr;
  return tool->probes[index].get();
}

}  // namespace

QV_REGISTER_TYPES(KeepMeasuringTapeActive) {
  using K = KeepMeasuringTapeActive;
  engine::RegisterClass<K>("KeepMeasuringTapeActive", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("measuringTape", &K::measuringTape)
      .Method("CheckValidAttach", &K::CheckValidAttach)
      .Method("ReEnableMeasuringTape", &K::ReEnableMeasuringTape)
      .Method("ReActivateMeasuingTape", &K::ReActivateMeasuingTape);
}

// Copies only the tape; the free end and its wire are looked up again by Start.
KeepMeasuringTapeActive::KeepMeasuringTapeActive(const KeepMeasuringTapeActive& other)
    : Behaviour(other), measuringTape(other.measuringTape) {}

void KeepMeasuringTapeActive::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(measuringTape);
  remap(tapeEnd_);
  remap(tapeEndWire_);
}

void KeepMeasuringTapeActive::Start() {
  tapeEnd_ = ProbeAt(measuringTape.get(), 1);
  if (tapeEnd_) {
    tapeEndWire_ = tapeEnd_->GetComponent<WireReference>();
    tapeEnd_->onAttach.AddListener(engine::Bind(this, &KeepMeasuringTapeActive::CheckValidAttach));
  }
  InvokeRepeating(engine::Bind(this, &KeepMeasuringTapeActive::ReEnableMeasuringTape), kRepeat,
                  kRepeat);
}

void KeepMeasuringTapeActive::CheckValidAttach() {
  StartRoutine(FixProbeRotation(), "FixProbeRotation");
  // The wires are kept moving for the same 0.3 seconds that the routine waits.
  if (tapeEndWire_) tapeEndWire_->SetWiresMoving(true, kCheckDelay);
}

engine::Routine KeepMeasuringTapeActive::FixProbeRotation() {
  co_await engine::Wait::Seconds(kCheckDelay);
  // Checked after the wait, because the end may have reached a point meanwhile; then it is left
  // alone.
  if (!tapeEnd_ || tapeEnd_->currentMP() != nullptr) co_return;
  if (measuringTape) measuringTape->RecallProbes(false);
  tapeEnd_->transform()->localRotation(engine::Quaternion::identity);
}

void KeepMeasuringTapeActive::ReEnableMeasuringTape() {
  // Another tool in hand means the tape is not wanted now, so nothing is pulled back.
  if (!measuringTape || ToolManager::ActiveTool() != measuringTape.get()) return;
  const auto card = ProcedureGuideWindowData::currentProcedureGuideCard();
  const auto tool = card ? card->toolPropertyData() : nullptr;
  const Probe* hook = ProbeAt(measuringTape.get(), 0);
  // The hook is put back only if the card asks for this very tape, its key being the tool's name,
  // and the hook is on no point.
  if (tool && tool->key == measuringTape->toolName && hook != nullptr &&
      hook->currentMP() == nullptr) {
    ReActivateMeasuingTape();
    return;
  }
  // A free end resting on a point without a node (not a detent) is put back.
  const Probe::MeasurementPoint* point = tapeEnd_ ? tapeEnd_->currentMP() : nullptr;
  if (point != nullptr && (!point->l2l || point->l2l->locale() == nullptr))
    StartRoutine(FixProbeRotation(), "FixProbeRotation");
}

// Follows the card's first action object to a group action and attaches a probe to the group's
// first child. A gap anywhere on that path leaves the tape as it is.
void KeepMeasuringTapeActive::ReActivateMeasuingTape() {
  const auto card = ProcedureGuideWindowData::currentProcedureGuideCard();
  const auto goals = card ? card->actionObject() : nullptr;
  if (!goals || !goals->actionObjects || goals->actionObjects->empty() ||
      !goals->actionObjects->front() || !measuringTape) {
    return;
  }
  using InteractionSystem::ActionObjectController;
  auto* action =
      ActionObjectController::GetActionObjectById(goals->actionObjects->front()->actionID);
  // Once the action is finished the hook may stay off, otherwise the repeating check would keep
  // putting it back.
  if (action == nullptr || action->isFinished) return;
  auto* group = dynamic_cast<InteractionSystem::GroupAction*>(action);
  if (group == nullptr || group->childActionIDs.empty()) return;
  InteractionSystem::ActionObject* line =
      ActionObjectController::GetActionObjectById(group->childActionIDs.front());
  if (line != nullptr) measuringTape->AttachProbeToObject(line);
}

}  // namespace Quorvanta::Instruments
