/*
 * Compares each activated item with SourceA and raises the events before SourceA changes, so a
 * handler still sees the previous item there.
 */
#include "electrical/links/MultiBoolSwitch.h"

#include "engine/core/RefRemap.h"

namespace Quorvanta {

void MultiBoolSwitch::activateNewItem(engine::Component* item) {
  if (item == SourceA.get()) {
    turnOffA.Invoke();
    SourceA = nullptr;
    return;
  }
  if (SourceA) turnOffA.Invoke();
  turnOnA.Invoke();
  SourceA = item;
}

void MultiBoolSwitch::RemapRefs(const engine::RefRemap& remap) {
  remap(SourceA);
  remap(turnOnA);
  remap(turnOffA);
}

}  // namespace Quorvanta
