#pragma once

#include "core/SingletonComponent.h"

namespace Quorvanta::ViewHandling {

// The free-flying authoring camera for inspection targets, on the child camera of the
// walking rig. A scene singleton whose creation hook is its own: it neither removes a
// duplicate nor registers with the singleton list. The authoring tool itself comes with
// the admin edit mode.
class InspectorTargetEditCamera : public SingletonComponent<InspectorTargetEditCamera> {
 public:
  QV_CLONEABLE(InspectorTargetEditCamera)

  // The tool is open.
  bool active = false;

 protected:
  void Awake() override {}
};

}  // namespace Quorvanta::ViewHandling
