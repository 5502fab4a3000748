#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::InteractionSystem {

// A spinning part (a blower wheel, a fan) with smooth changes of speed and direction,
// driven by authored events.
class Rotator : public engine::Behaviour {
 public:
  QV_CLONEABLE(Rotator)

  // Spin direction as Euler rates; normalised when used.
  engine::Vector3 rotationVector;
  engine::Space relativeSpace = engine::Space::World;
  // The direction in use, moving toward a new one during a change.
  engine::Vector3 currentRotation;
  bool turnedOn = false;
  engine::RoutineHandle currentAction;
  // Degrees per second.
  float CurrentSpeed = 0.0f;
  float NormalSpeed = 0.0f;

  void startSpinning(float AccelTime);
  void stopSpinning(float AccelTime);
  void changeSpeed(float newSpeed, float AccelTime, bool permanantChange);
  void changeRotation(engine::Vector3 newRotation, float AccelTime, bool permanantChange);
  // Stops the change in progress; speed and direction stay where they are.
  void stopAction();
  float getCurrentSpeed() const { return CurrentSpeed; }
  // Whether the part spins.
  bool isOn() const { return turnedOn; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Change(engine::Vector3 before, engine::Vector3 after, float speed, float duration);
  engine::Routine SpeedChange(engine::Vector3 before, engine::Vector3 after, float speed,
                              float duration);
  void Finish(const engine::Vector3& after, float speed);
};

}  // namespace Quorvanta::InteractionSystem
