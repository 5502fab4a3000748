/*
 * Plays pointer gestures by writing the position and primary button into the engine's shared input
 * state and running frames between the writes, so that each change can be seen before the next one
 * replaces it. Each gesture uses the current event system or makes its own, and destroys only one
 * it made, after its last frames. The pointer stays at the last position written.
 */
#include "app/LearnerScreenPress.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::App::LearnerScreen {

// Takes the centre of the box around the corners, so their order and a rotation do not matter: x
// from 100 to 300 and y from 50 to 90 give (200, 70, 0).
engine::Vector3 Middle(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& corner : corners) {
    x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
    y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
  }
  return engine::Vector3((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f);
}

void PressAt(const engine::Vector3& point, LearnerContext& context) {
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::InputState& input = engine::Input::state();
  input.SetMousePosition(point);
  context.Frames(1);
  input.SetMouseButton(0, true);
  context.Frames(1);
  // Written even when a stopped play cut the frames short, so the button is not left down.
  input.SetMouseButton(0, false);
  context.Frames(2);
  if (made != nullptr) engine::Object::DestroyImmediate(made->sceneObject());
}

void DragAt(const engine::Vector3& from, const engine::Vector3& to, LearnerContext& context) {
  constexpr int kSteps = 8;
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::InputState& input = engine::Input::state();
  input.SetMousePosition(from);
  context.Frames(1);
  input.SetMouseButton(0, true);
  context.Frames(1);
  // Starts at 1 because `from` is already written; the last t is 8/8, so the release falls on
  // `to`. From x 0 to 80 the pointer moves 10 a frame.
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    input.SetMousePosition(from + (to - from) * t);
    context.Frames(1);
  }
  input.SetMouseButton(0, false);
  context.Frames(2);
  if (made != nullptr) engine::Object::DestroyImmediate(made->sceneObject());
}

void RestAt(const engine::Vector3& point, double seconds, LearnerContext& context,
            const std::function<void()>& there) {
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::Input::state().SetMousePosition(point);
  context.Frames(1);
  context.Seconds(seconds);
  if (there) there();
  if (made != nullptr) engine::Object::DestroyImmediate(made->sceneObject());
}

void LeaveFrom(const engine::Vector3& from, const engine::Vector3& to, LearnerContext& context) {
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::InputState& input = engine::Input::state();
  input.SetMousePosition(from);
  // Without this frame the second position would overwrite `from` before any frame saw it.
  context.Frames(1);
  input.SetMousePosition(to);
  context.Frames(2);
  if (made != nullptr) engine::Object::DestroyImmediate(made->sceneObject());
}

}  // namespace Quorvanta::App::LearnerScreen
