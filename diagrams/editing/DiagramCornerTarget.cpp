/*
 * Puts a pressable square on screen for one corner handle held by a WireEditor. A target stores
 * the editor and an index instead of a handle pointer and looks the handle up on each use, because
 * the editor extends, shortens and clears its handle list. Sync copies the handle's visibility,
 * anchors, offsets and colour to the scene object, and OnPointerDown passes a press back to the
 * editor. A change to a handle does not reach the target by itself, so Sync has to run again after
 * one.
 */
#include "diagrams/editing/DiagramCornerTarget.h"

#include "core/SystemModule.h"
#include "diagrams/editing/WireEditor.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramCornerTarget) {
  engine::RegisterClass<DiagramCornerTarget>("Quorvanta.UI.ResourceUI.DiagramCornerTarget",
                                             kSystemModule, registry);
}

DiagramCornerTarget* DiagramCornerTarget::Create(WireEditor& editor, size_t index,
                                                 engine::Transform* layer) {
  engine::SceneObject* made =
      engine::UIFactory::CreateUIObject("Corner " + std::to_string(index), layer);
  auto* image = made->AddComponent<engine::Image>();
  image->raycastTarget = true;
  auto* target = made->AddComponent<DiagramCornerTarget>();
  target->editor = &editor;
  target->index = index;
  // Sync finds the handle through editor and index, so both are assigned before it runs.
  target->Sync();
  return target;
}

DiagramWireCorner* DiagramCornerTarget::Handle() const {
  // The list can become shorter than this index: after a wire with three corners loses one, index
  // 2 gives null and Sync hides the target.
  if (editor == nullptr || index >= editor->handles().size()) return nullptr;
  return editor->handles()[index].get();
}

void DiagramCornerTarget::Sync() {
  const DiagramWireCorner* handle = Handle();
  const bool shown = handle != nullptr && handle->shown && handle->interactable;
  if (sceneObject()->activeSelf() != shown) sceneObject()->SetActive(shown);
  if (!shown) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
    rect->anchorMin(handle->anchorMin);
    rect->anchorMax(handle->anchorMax);
    rect->pivot({0.5f, 0.5f});
    rect->offsetMin(handle->offsetMin);
    rect->offsetMax(handle->offsetMax);
  }
  if (auto* image = GetComponent<engine::Image>()) image->color(handle->color);
}

void DiagramCornerTarget::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  DiagramWireCorner* handle = Handle();
  if (handle == nullptr) return;
  const bool shift = engine::Input::GetKey(engine::KeyCode::LeftShift) ||
                     engine::Input::GetKey(engine::KeyCode::RightShift);
  editor->HandlePressed(*handle, shift, AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
