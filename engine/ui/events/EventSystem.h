#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class SceneObject;

// Reads the input state once per frame (in its Update) and dispatches UI events:
// - the pointer (the mouse, or the first touch through the input state) is ray cast
//   against every running ray caster; when the object under it changes, exit goes from
//   the old object up to (not including) the common ancestor, then enter from the new
//   object up to it;
// - a press sends pointer-down to the nearest handler up from the hit and remembers the
//   nearest click handler and drag handler; pressing deselects the selection when the
//   press is not on it (a selectable selects itself on its pointer-down);
// - a drag begins once the pointer has moved `pixelDragThreshold` pixels from the press
//   (begin-drag, then drag in every frame it moves); a drag on another object than the
//   pressed one releases the press (pointer-up) at once;
// - a release sends pointer-up to the pressed object, a click to it when the release is
//   over the same click handler and no drag began, drop to the drop handler under the
//   pointer, then end-drag to the dragged object;
// - scrolling goes to the nearest scroll handler; the secondary and middle buttons are
//   processed the same way, their events carrying their button;
// - keys: the selected object gets update-selected every frame; unless it used the
//   event, arrows send move and Return submit (Escape cancel) to it.
// The first enabled event system is the current one; only it processes input.
class EventSystem final : public UIBehaviour {
 public:
  static EventSystem* current();

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  Ref<SceneObject> firstSelectedGameObject;
  bool sendNavigationEvents = true;
  int32_t pixelDragThreshold = 10;
  bool alreadySelecting() const { return selecting_; }

  // Deselects the previous selection (deselect event), then selects `selected` (select
  // event). Refused (logged) while a selection is being made.
  void SetSelectedGameObject(SceneObject* selected);
  void SetSelectedGameObject(SceneObject* selected, BaseEventData& eventData);

  // Every UI hit at the event's position over all running ray casters, on top first
  // (canvas sorting order, then draw order).
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // True when the mouse pointer was over a UI object at the last processing.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int32_t pointerId) const;
  // The pointer data of a mouse button (ids -1 left, -2 right, -3 middle) as of the last
  // processing; null for another id.
  const PointerEventData* GetPointerData(int32_t pointerId) const;

  // One round of input processing (Update runs it on the current system).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  struct Button {
    PointerEventData data;
    bool pressed = false;
    bool released = false;
  };
  bool SendUpdateSelected();
  bool SendMove();
  void SendSubmitOrCancel();
  void ProcessMouse();
  void ProcessPress(Button& button);
  void Release(PointerEventData& data, SceneObject* over);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget);
  void DeselectIfSelectionChanged(SceneObject* over, BaseEventData& data);
  void ClearSelection();

  Ref<SceneObject> selected_;
  bool selecting_ = false;
  bool mouseSeen_ = false;
  std::array<Button, 3> buttons_{};
  std::vector<RaycastResult> hits_;
};

}  // namespace engine
