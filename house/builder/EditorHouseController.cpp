/*
 * Stores the edit proxy handed in by the caller, replacing any earlier one.
 */
#include "house/builder/EditorHouseController.h"

#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

void EditorHouseController::setEditorProxy(ModHsEditProxy* proxy) {
  myHouseEditor = proxy;
}

}  // namespace Quorvanta::House
