/*
 * Swaps two groups of objects on a pointer release and swaps them back when the event bus reports
 * the end of an inspection. The first release subscribes Undo; later ones just repeat the swap.
 * Undo sets fixed states and does not restore remembered ones, so an `enableObjs` entry that was
 * active before the click ends up hidden.
 */
#include "navigation/inspection/InspectOnClick.h"

#include "core/EventController.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectOnClick) {
  engine::RegisterClass<InspectOnClick>("ConvertLegacy+InspectOnClick", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("enableObjs", &InspectOnClick::enableObjs)
      .Field("disableObjs", &InspectOnClick::disableObjs);
}

// Leaves out undo_ and listening_: the delegate is bound to the source object, so a copy starts
// without a subscription and makes its own on its first click.
InspectOnClick::InspectOnClick(const InspectOnClick& other)
    : engine::Behaviour(other),
      engine::IPointerUpHandler(other),
      enableObjs(other.enableObjs),
      disableObjs(other.disableObjs) {}

void InspectOnClick::inspectActive() {
  for (const auto& shown : enableObjs) {
    if (shown.get() != nullptr) shown->SetActive(true);
  }
  for (const auto& hidden : disableObjs) {
    if (hidden.get() != nullptr) hidden->SetActive(false);
  }
  // One listener, whatever the number of clicks; it ends with this component.
  if (listening_) return;
  listening_ = true;
  undo_ = engine::Delegate<>(this, [this] { Undo(); });
  Utilities::EventController::Instance()->Subscribe("InspectionExited", undo_);
}

void InspectOnClick::Undo() {
  for (const auto& shown : enableObjs) {
    if (shown.get() != nullptr) shown->SetActive(false);
  }
  for (const auto& hidden : disableObjs) {
    if (hidden.get() != nullptr) hidden->SetActive(true);
  }
}

void InspectOnClick::OnPointerUp(engine::PointerEventData&) {
  inspectActive();
}

void InspectOnClick::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& shown : enableObjs)
    remap(shown);
  for (auto& hidden : disableObjs)
    remap(hidden);
}

}  // namespace Quorvanta::ViewHandling
