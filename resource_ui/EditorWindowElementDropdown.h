#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The edit handle of a drawn view in admin edit mode: a click lists the view's edit
// options, a drag reorders the view among its siblings.
class EditorWindowElementDropdown : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(EditorWindowElementDropdown)

  engine::Ref<UIView> resourceElement;
  // The options as last opened, rebuilt at every opening.
  OptionDataList options;

  void Initialize(UIView* view) { resourceElement = view; }
  // Rebuilds the option list from the view and opens it: in the handle's own dropdown when
  // it has one, else as a list dialog on the main canvas.
  void Show();
  // A pointer click on the handle.
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // A click opens the list, unless it ends a drag.
  void OnClick();
  void OnBeginDrag();
  void OnDrag(engine::Vector2 position);
  void OnEndDrag();

 private:
  bool dragging_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
