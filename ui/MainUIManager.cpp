/*
 * Registers the main canvas component and passes its one object reference, vrLoadingArea, to the
 * remapper, so that RemapRefs can redirect it.
 */
#include "ui/MainUIManager.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(MainUIManager) {
  engine::RegisterClass<MainUIManager>("MainUIManager", kSystemModule, registry)
      .Field("vrLoadingArea", &MainUIManager::vrLoadingArea);
}

void MainUIManager::RemapRefs(const engine::RefRemap& remap) {
  remap(vrLoadingArea);
}

}  // namespace Quorvanta
