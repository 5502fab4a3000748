/*
 * Turns the object each frame along currentRotation at CurrentSpeed. The calls that alter speed or
 * direction go through Change, which cancels a running change and then either applies the new
 * values at once or starts the SpeedChange routine; both ways end in Finish, which also sets
 * turnedOn.
 */
#include "interaction/Rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"

namespace Quorvanta::InteractionSystem {

void Rotator::Start() {
  if (!turnedOn) return;
  currentRotation = rotationVector;
  CurrentSpeed = NormalSpeed;
  startSpinning(0.0f);
}

void Rotator::Update() {
  if (!turnedOn) return;
  // Only the direction of the vector counts: at 90 degrees per second a 0.02 s frame turns 1.8
  // degrees.
  transform()->Rotate(currentRotation.normalized() * (engine::Time::deltaTime() * CurrentSpeed),
                      relativeSpace);
}

void Rotator::startSpinning(float AccelTime) {
  Change(currentRotation, rotationVector, NormalSpeed, AccelTime);
}

void Rotator::stopSpinning(float AccelTime) {
  Change(currentRotation, rotationVector, 0.0f, AccelTime);
}

void Rotator::changeSpeed(float newSpeed, float AccelTime, bool permanantChange) {
  // A temporary change leaves NormalSpeed alone, so the next startSpinning returns to it.
  if (permanantChange) NormalSpeed = newSpeed;
  Change(rotationVector, rotationVector, newSpeed, AccelTime);
}

void Rotator::changeRotation(engine::Vector3 newRotation, float AccelTime, bool permanantChange) {
  // Saved before the overwrite; otherwise the blend would start at its own end.
  const engine::Vector3 before = rotationVector;
  if (permanantChange) rotationVector = newRotation;
  Change(before, newRotation, CurrentSpeed, AccelTime);
}

void Rotator::stopAction() {
  if (currentAction) StopRoutine(currentAction);
  currentAction = {};
}

void Rotator::Change(engine::Vector3 before, engine::Vector3 after, float speed, float duration) {
  stopAction();
  // Nothing to wait for (or no running object to wait on): the change completes at once.
  if (!(duration > 0.0f) || !isActiveAndEnabled()) {
    Finish(after, speed);
    return;
  }
  currentAction = StartRoutine(SpeedChange(before, after, speed, duration));
}

engine::Routine Rotator::SpeedChange(engine::Vector3 before, engine::Vector3 after, float speed,
                                     float duration) {
  // From 100 to 300 in 2 s gives 100 per second.
  const float rate = (speed - CurrentSpeed) / duration;
  const float start = engine::Time::time();
  while (engine::Time::time() < start + duration) {
    const float k = std::clamp((engine::Time::time() - start) / duration, 0.0f, 1.0f);
    currentRotation = before + (after - before) * k;
    CurrentSpeed += rate * engine::Time::deltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The summed frame steps only approximate the target, so the exact values are set here.
  Finish(after, speed);
}

void Rotator::Finish(const engine::Vector3& after, float speed) {
  CurrentSpeed = speed;
  currentRotation = after;
  if (std::fabs(speed) < 0.01f) {
    CurrentSpeed = 0.0f;
    turnedOn = false;
  } else {
    turnedOn = true;
  }
}

}  // namespace Quorvanta::InteractionSystem
