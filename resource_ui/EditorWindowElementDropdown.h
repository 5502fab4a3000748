#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/style/OptionData.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace Quorvanta::UI {
class MaterialDropdown;
}  // namespace Quorvanta::UI

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The edit handle of a drawn view in admin edit mode: a click lists the view's edit
// options in its dropdown, a drag reorders the view among its siblings. It takes the
// pointer's clicks and drags as the event system sends them.
class EditorWindowElementDropdown : public engine::Behaviour,
                                    public engine::IPointerClickHandler,
                                    public engine::IBeginDragHandler,
                                    public engine::IDragHandler,
                                    public engine::IEndDragHandler {
 public:
  QV_CLONEABLE(EditorWindowElementDropdown)

  engine::Ref<UIView> resourceElement;
  // The dropdown and the fader on the handle's object, taken or added when it wakes.
  engine::Ref<MaterialDropdown> dropdown;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  // The options as last opened, rebuilt at every opening.
  OptionDataList options;

  void Initialize(UIView* view) { resourceElement = view; }
  // Rebuilds the option list from the view and opens it.
  void Show();
  // A click opens the list, unless it ends a drag.
  void OnClick();
  void OnBeginDrag();
  void OnDrag(engine::Vector2 position);
  void OnEndDrag();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;

 private:
  bool dragging_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
