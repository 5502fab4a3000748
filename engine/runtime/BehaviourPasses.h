#pragma once

#include <cstdint>

namespace engine {

class Behaviour;

// The per-frame passes (Update, FixedUpdate, LateUpdate) whose method a behaviour's class
// overrides, decided once per class. The frame loop visits a behaviour only in those
// passes: a call of the empty base method does nothing, and a scene holds thousands of
// behaviours with nothing to do in some pass.
class BehaviourPasses {
 public:
  enum : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAll = 7 };
  // The passes of `behaviour`'s class; all of them where the compiler gives no way to tell.
  static uint8_t Of(Behaviour& behaviour);
};

}  // namespace engine
