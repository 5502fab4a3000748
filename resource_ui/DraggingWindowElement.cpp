#include "resource_ui/DraggingWindowElement.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DraggingWindowElement) {
  engine::RegisterClass<DraggingWindowElement>("Quorvanta.UI.ResourceUI.DraggingWindowElement",
                                               kSystemModule, registry);
}

DraggingWindowElement* DraggingWindowElement::Ensure() {
  if (DraggingWindowElement* existing = Instance()) return existing;
  engine::SceneObject::Create("DraggingWindowElement")->AddComponent<DraggingWindowElement>();
  return Instance();
}

void DraggingWindowElement::Show(UIView* dragged, engine::Delegate<int> moveToCallback,
                                 engine::Delegate<> hideCallback,
                                 engine::CanvasGroup* contentCanvasGroup) {
  dragged_ = dragged;
  moveToCallback_ = std::move(moveToCallback);
  hideCallback_ = std::move(hideCallback);
  contentCanvasGroup_ = contentCanvasGroup;
}

void DraggingWindowElement::Drag(engine::Vector2 position) {
  picture_ = {position.x - 10.0f, position.y};
}

void DraggingWindowElement::MoveTo(int index) {
  if (moveToCallback_) moveToCallback_(index);
}

void DraggingWindowElement::Hide() {
  if (dragged_ && hideCallback_) StartRoutine(ReturnThenHide(hideCallback_), "ReturnThenHide");
  Show(nullptr, {}, {}, nullptr);
}

engine::Routine DraggingWindowElement::ReturnThenHide(engine::Delegate<> hideCallback) {
  auto wait = engine::Wait::Seconds(kReturnSeconds);
  co_await wait;
  hideCallback();
}

}  // namespace Quorvanta::UI::ResourceUI
