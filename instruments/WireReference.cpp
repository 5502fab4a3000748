/*
 * Starts and stops the redraw animation of the wires tied to one moving object, so a mover needs
 * only this list, or its own Behaviour through the static overload, to keep them following.
 */
#include "instruments/WireReference.h"

#include <algorithm>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "instruments/WireMesh.h"

namespace Quorvanta::Instruments {

void WireReference::AddWireMesh(WireMesh* wire) {
  if (wire == nullptr) return;
  const bool listed =
      std::any_of(wires.begin(), wires.end(), [wire](const auto& w) { return w.get() == wire; });
  if (!listed) wires.emplace_back(wire);
}

void WireReference::SetWiresMoving(bool moving, float seconds) {
  for (const engine::Ref<WireMesh>& ref : wires) {
    WireMesh* wire = ref.get();
    if (wire == nullptr) continue;
    // A listed wire that is inactive takes the else branch even when moving is true, so its
    // animation is switched off rather than a routine started on it.
    if (moving && wire->sceneObject()->activeInHierarchy())
      wire->StartRoutine(wire->AnimateRoutine(seconds), "AnimateRoutine");
    else {
      // A movement may end before the frame's redraw: the tube catches the final pose.
      if (wire->animating()) wire->RunUpdate();
      wire->ToggleUpdate(false);
    }
  }
}

void WireReference::SetWiresMoving(const engine::Behaviour* on, bool moving, float seconds) {
  if (on == nullptr) return;
  if (auto* reference = on->sceneObject()->GetComponent<WireReference>())
    reference->SetWiresMoving(moving, seconds);
}

void WireReference::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  for (auto& wire : wires)
    remap(wire);
}

}  // namespace Quorvanta::Instruments
