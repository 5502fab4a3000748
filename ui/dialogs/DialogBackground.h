#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/dialogs/DialogAnimator.h"

namespace Quorvanta::UI {

// The dimmed full-area background behind one dialog; a click on it goes to the dialog
// through its animator. In VR it hides itself: VR dialogs have no dimming.
class DialogBackground : public engine::UIBehaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(DialogBackground)

  engine::Ref<DialogAnimator> m_DialogAnimator;
  DialogAnimator* dialogAnimator() const { return m_DialogAnimator.get(); }
  void dialogAnimator(DialogAnimator* value) { m_DialogAnimator = value; }

  void Start() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Quorvanta::UI
