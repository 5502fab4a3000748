/*
 * Turns one frame of key and mouse state into UI events. Keys go first, to the selected object;
 * move and submit are tried only while no earlier handler used its event. Then one ray cast at the
 * mouse position is shared by the three buttons, each running press and drag handling on its own
 * PointerEventData. That data carries the state between frames: a press fills in the press, click
 * and drag targets, dragging reads them, and a release clears them. Hover and scrolling belong to
 * the left button alone.
 */
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

// The input processing of the event system: keys, then the mouse buttons.

namespace engine {

namespace {

constexpr float kDoubleClickTime = 0.3f;

// Tests each object from a upwards against the whole parent chain of b, so the first match is the
// deepest shared one. It can be a or b itself, and is null when they share no parent.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
    for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
      if (ta == tb) return ta->sceneObject();
    }
  }
  return nullptr;
}

// Compares squared lengths to spare the root. With threshold 10, a press at (100, 100) starts
// dragging at (106, 108), as 36 + 64 reaches 100.
bool ShouldStartDrag(const Vector2& press, const Vector2& current, float threshold,
                     bool useThreshold) {
  return !useThreshold || (press - current).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

void EventSystem::Process() {
  bool used = SendUpdateSelected();
  if (sendNavigationEvents) {
    if (!used) used = SendMove();
    if (!used) SendSubmitOrCancel();
  }
  ProcessMouse();
}

bool EventSystem::SendUpdateSelected() {
  SceneObject* selected = selected_.get();
  if (!selected) return false;
  BaseEventData data(this);
  ExecuteEvents::Execute(selected, data, ExecuteEvents::updateSelectedHandler);
  return data.used();
}

bool EventSystem::SendMove() {
  Vector2 move;
  MoveDirection dir = MoveDirection::None;
  if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    move = {-1, 0}, dir = MoveDirection::Left;
  } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
    move = {1, 0}, dir = MoveDirection::Right;
  } else if (Input::GetKeyDown(KeyCode::UpArrow)) {
    move = {0, 1}, dir = MoveDirection::Up;
  } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
    move = {0, -1}, dir = MoveDirection::Down;
  }
  if (dir == MoveDirection::None) return false;
  AxisEventData data(this);
  data.moveVector = move;
  data.moveDir = dir;
  // With nothing selected this reaches no handler and the event stays unused.
  ExecuteEvents::Execute(selected_.get(), data, ExecuteEvents::moveHandler);
  return data.used();
}

void EventSystem::SendSubmitOrCancel() {
  SceneObject* selected = selected_.get();
  if (!selected) return;
  BaseEventData data(this);
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    ExecuteEvents::Execute(selected, data, ExecuteEvents::submitHandler);
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // Read again, since a submit handler may have changed the selection.
    ExecuteEvents::Execute(selected_.get(), data, ExecuteEvents::cancelHandler);
  }
}

void EventSystem::ProcessMouse() {
  const Vector3 mouse = Input::mousePosition();
  const Vector2 position(mouse.x, mouse.y);
  PointerEventData& left = buttons_[0].data;
  left.delta = mouseSeen_ ? position - left.position : Vector2::zero;
  mouseSeen_ = true;
  left.position = position;
  left.scrollDelta = Input::mouseScrollDelta();
  RaycastAll(left, hits_);
  left.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    Button& b = buttons_[i];
    if (i > 0) {
      b.data.position = left.position;
      b.data.delta = left.delta;
      b.data.scrollDelta = Vector2::zero;
      b.data.pointerCurrentRaycast = left.pointerCurrentRaycast;
      b.data.pointerEnter = left.pointerEnter;  // hover is tracked on the primary button
    }
    b.pressed = Input::GetMouseButtonDown(static_cast<int>(i));
    b.released = Input::GetMouseButtonUp(static_cast<int>(i));
  }

  // Press handlers run before hover is updated and still see the previous round's pointerEnter;
  // the left button's drag handlers see the new one.
  ProcessPress(buttons_[0]);
  HandlePointerExitAndEnter(left, left.pointerCurrentRaycast.gameObject.get());
  ProcessDrag(left);
  for (size_t i = 1; i < buttons_.size(); ++i) {
    ProcessPress(buttons_[i]);
    ProcessDrag(buttons_[i].data);
  }

  if (left.IsScrolling()) {
    SceneObject* over = left.pointerCurrentRaycast.gameObject.get();
    ExecuteEvents::ExecuteHierarchy(ExecuteEvents::GetEventHandler<IScrollHandler>(over), left,
                                    ExecuteEvents::scrollHandler);
  }
}

// Searches up from the hit, so pressing a label inside the selected button keeps the selection,
// while pressing empty space clears it.
void EventSystem::DeselectIfSelectionChanged(SceneObject* over, BaseEventData& data) {
  SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr, data);
}

void EventSystem::ProcessPress(Button& button) {
  PointerEventData& data = button.data;
  SceneObject* over = data.pointerCurrentRaycast.gameObject.get();
  if (button.pressed) {
    data.eligibleForClick = true;
    // With no movement recorded, ProcessDrag does nothing for this button in the frame of the
    // press.
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over, data);

    SceneObject* pressed =
        ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::pointerDownHandler);
    SceneObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // An object that handles only clicks still counts as pressed, so its double clicks are counted
    // and pointerPress names it.
    if (!pressed) pressed = click;
    const float now = Time::unscaledTime();
    // Measured press to press: presses of one object at 1.0, 1.2 and 1.6 s count 1, 2 and 1, as
    // 0.4 s is too long.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime) {
      ++data.clickCount;
    } else {
      data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerClick = click;
    data.lastPress = pressed;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (SceneObject* drag = data.pointerDrag.get()) {
      ExecuteEvents::Execute(drag, data, ExecuteEvents::initializePotentialDrag);
    }
  }
  if (button.released) Release(data, over);
}

// Sends pointer-up, click, drop and end-drag in that order. The dragging flag and pointerDrag are
// cleared last, so these handlers can still tell that a drag is finishing.
void EventSystem::Release(PointerEventData& data, SceneObject* over) {
  if (SceneObject* pressed = data.pointerPress.get()) {
    ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
  }
  // Compares handlers, not hits: pressing a button's icon and releasing over its label is still a
  // click.
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  SceneObject* click = data.pointerClick.get();
  if (click && click == clickHandler && data.eligibleForClick && !data.dragging) {
    ExecuteEvents::Execute(click, data, ExecuteEvents::pointerClickHandler);
  }
  SceneObject* drag = data.pointerDrag.get();
  if (drag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::dropHandler);
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerClick = nullptr;
  // Checked again because the drop handlers get the same data and may change it.
  if (drag && data.dragging && data.pointerDrag) {
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::endDragHandler);
  }
  data.dragging = false;
  data.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging &&
      ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(pixelDragThreshold),
                      data.useDragThreshold)) {
    // Begin-drag handlers still see dragging as false; the first drag event follows in this same
    // call.
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::beginDragHandler);
    data.dragging = true;
    data.eligibleForClick = false;
  }
  if (!data.dragging) return;
  // Dragging a list by a button inside it lands here: the button gets its pointer-up now, and
  // clearing pointerPress keeps Release from sending a second one.
  if (data.pointerPress != data.pointerDrag) {
    if (SceneObject* pressed = data.pointerPress.get()) {
      ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
    }
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  if (SceneObject* drag = data.pointerDrag.get()) {
    ExecuteEvents::Execute(drag, data, ExecuteEvents::dragHandler);
  }
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget) {
  if (!newEnterTarget || !data.pointerEnter) {
    // Iterates a copy, as the handlers receive data and could change the list under the loop.
    const std::vector<Ref<SceneObject>> hovered = data.hovered;
    for (const Ref<SceneObject>& h : hovered) {
      if (SceneObject* o = h.get())
        ExecuteEvents::Execute(o, data, ExecuteEvents::pointerExitHandler);
    }
    data.hovered.clear();
    if (!newEnterTarget) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.get() == newEnterTarget) return;
  // Moving from A to B under one panel exits A and enters B, while the panel gets neither event;
  // moving from a child to its parent only exits the child.
  SceneObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
  if (SceneObject* old = data.pointerEnter.get()) {
    for (Transform* t = old->transform(); t; t = t->parent()) {
      if (commonRoot && commonRoot->transform() == t) break;
      SceneObject* o = t->sceneObject();
      ExecuteEvents::Execute(o, data, ExecuteEvents::pointerExitHandler);
      std::erase_if(data.hovered, [o](const Ref<SceneObject>& h) { return h.get() == o; });
    }
  }
  // Set between the two walks, so exit handlers see the old target and enter handlers the new one.
  data.pointerEnter = newEnterTarget;
  for (Transform* t = newEnterTarget->transform(); t; t = t->parent()) {
    SceneObject* o = t->sceneObject();
    if (o == commonRoot) break;
    ExecuteEvents::Execute(o, data, ExecuteEvents::pointerEnterHandler);
    data.hovered.emplace_back(o);
  }
}

}  // namespace engine
