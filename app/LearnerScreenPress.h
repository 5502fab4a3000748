#pragma once

#include <functional>

#include "app/LearnerSteps.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

// Pointer presses on the main canvas, as a user makes them: learner steps that press a
// drawn control go through the event system, not through the control's handler.
namespace Quorvanta::App::LearnerScreen {

// The middle of the part on the screen: the main canvas draws in screen pixels, origin at
// the bottom left, as the pointer's positions are.
engine::Vector3 Middle(const engine::RectTransform& rect);

// A press and release of the primary button at `point`. Without a window no event system
// runs, so one is made for the press and removed at once after it: a removal left to the
// end of the frame would take away the event system of a press that follows at once.
void PressAt(const engine::Vector3& point, LearnerContext& context);

// A press at `from`, a move to `to` over some frames and the release there: the event
// system sends the press, the drag, the enter and leave on the way, the release and the drop.
void DragAt(const engine::Vector3& from, const engine::Vector3& to, LearnerContext& context);

// The pointer moves to `point` and rests there for `seconds` without pressing: the event
// system sends the enter (and the leave of what it was on before). `there` runs while the
// pointer still rests, before an event system made for the rest goes (and with it the
// hover).
void RestAt(const engine::Vector3& point, double seconds, LearnerContext& context,
            const std::function<void()>& there);

// The pointer comes onto `from` and moves off to `to`: the event system sends the enter and
// then the leave.
void LeaveFrom(const engine::Vector3& from, const engine::Vector3& to, LearnerContext& context);

}  // namespace Quorvanta::App::LearnerScreen
