#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace Quorvanta::ViewHandling {

// The legacy scene type "ConvertLegacy+InspectOnClick": clicking the object shows
// `enableObjs` and hides `disableObjs`; leaving the inspection ("InspectionExited")
// undoes both.
class InspectOnClick : public engine::Behaviour, public engine::IPointerUpHandler {
 public:
  InspectOnClick() = default;
  InspectOnClick(const InspectOnClick& other);
  QV_CLONEABLE(InspectOnClick)

  std::vector<engine::Ref<engine::SceneObject>> enableObjs;
  std::vector<engine::Ref<engine::SceneObject>> disableObjs;

  // Shows and hides, and listens once for the end of the inspection.
  void inspectActive();
  // A pointer release over the object's collider.
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void Undo();

  engine::Delegate<> undo_;
  bool listening_ = false;
};

}  // namespace Quorvanta::ViewHandling
