#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::BotHands {

// Turns a screen position into an object click, a drag or a UI click. Object clicks and
// drags write the shared pointer state one change per frame (or wait), so the
// interaction system's own frame update sees an ordinary press and release; UI clicks
// send pointer events straight to the UI elements under the position.
class BotHandsLowLevelEmulations : public engine::Behaviour {
 public:
  QV_CLONEABLE(BotHandsLowLevelEmulations)

  // The UI layer: only objects on it receive the bot's UI events.
  static constexpr int32_t kUILayer = 5;

  // Takes the pointer, moves it, presses, releases and hands it back: five frames.
  engine::Routine ClickObject(engine::Vector3 position);
  // Presses at `from`, jumps to `to` and releases there when `release` is set.
  engine::Routine DragFromTo(engine::Vector3 from, engine::Vector3 to, bool release);
  // A probe's drag: the pointer rests at `from` until the pointer device offers `probe`
  // (a snap on it or below it) and only then presses, drags to `to` and releases, as a
  // hand waits for the highlight. When the device offers something else there (the tool
  // body in front of the probe) or nothing, no button goes down and dragRefused() is set.
  engine::Routine DragProbeFromTo(engine::Vector3 from, engine::Vector3 to,
                                  engine::Ref<engine::SceneObject> probe);
  // Whether the last DragProbeFromTo pressed nothing.
  bool dragRefused() const { return dragRefused_; }
  // A UI press, one frame, a UI release, one frame.
  engine::Routine ClickUI(engine::Vector3 position);
  // Sends one half of a UI click to the screen-space UI hit at (x, y): each hit object
  // and its parent, when on the UI layer, once per call; pointer-down for `down`, else
  // pointer-up and click.
  static void UIClick(float x, float y, bool down);
  // Whether a UI click at (x, y) reaches any screen-space UI element.
  static bool UIHitAt(float x, float y);
  // A UI click at the position; when no screen-space element is hit there (a control
  // that no canvas cast reaches), the two halves go to `control` and its parent.
  engine::Routine ClickUIAt(engine::Vector3 position, engine::Ref<engine::SceneObject> control);
  // One half of a UI click sent to the object and its parent, as a hit there would get.
  static void UIClickObject(engine::SceneObject* object, float x, float y, bool down);

 private:
  bool dragRefused_ = false;
};

// Debug aid: marks a world spot with a tiny collider-less cube.
class BotHandsDebugHelper : public SingletonComponent<BotHandsDebugHelper> {
 public:
  QV_CLONEABLE(BotHandsDebugHelper)

  // A cube named " CUBE <x>" at the spot, scaled to 0.01, colliders off; returns it.
  static engine::SceneObject* VisualizeClickSpot(const engine::Vector3& spot);
};

}  // namespace Quorvanta::BotHands
