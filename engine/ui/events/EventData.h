#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class BaseRaycaster;
class Camera;
class EventSystem;
class SceneObject;

// One hit of a UI ray cast.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0.0f;  // 0 on screen-space canvases
  float index = 0.0f;     // order within the cast
  int32_t depth = 0;      // draw order within its drawing canvas, higher on top
  int32_t sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int32_t displayIndex = 0;
  bool isValid() const { return gameObject && module; }
  void Clear() { *this = RaycastResult{}; }
};

// What every UI event carries: the event system and whether a handler used it.
class BaseEventData {
 public:
  BaseEventData() = default;
  explicit BaseEventData(EventSystem* eventSystem);
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  EventSystem* eventSystem() const { return eventSystem_.get(); }
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  // The event system's selected object.
  SceneObject* selectedObject() const;

 private:
  Ref<EventSystem> eventSystem_;
  bool used_ = false;
};

// A pointer event: where the pointer is and was pressed, what it is over, pressed and
// dragging. Positions are screen pixels from the bottom-left corner.
class PointerEventData : public BaseEventData {
 public:
  enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

  PointerEventData() = default;
  explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

  Ref<SceneObject> pointerEnter;
  // The object that received the press, the object under the press, and the object the
  // click will go to.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> pointerClick;
  Ref<SceneObject> lastPress;
  Ref<SceneObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // Objects entered, from the one under the pointer up its parents.
  std::vector<Ref<SceneObject>> hovered;
  bool eligibleForClick = false;
  int32_t pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  float clickTime = 0.0f;
  int32_t clickCount = 0;
  Vector2 scrollDelta;
  bool useDragThreshold = true;
  bool dragging = false;
  InputButton button = InputButton::Left;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
  // The camera of the raycaster that produced the current hit (null for overlays).
  const Camera* enterEventCamera() const;
  const Camera* pressEventCamera() const;
};

enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// A navigation event (arrow keys).
class AxisEventData : public BaseEventData {
 public:
  AxisEventData() = default;
  explicit AxisEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
