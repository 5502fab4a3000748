#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace Quorvanta::UI::ResourceUI {

class OverlayElementView;

// On an overlay's edit handle: a click on the handle ends the editing of its overlay, so
// the keys stop moving it while its menu is open.
class OverlayEditHandleClick : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(OverlayEditHandleClick)

  engine::Ref<OverlayElementView> overlayElement;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
