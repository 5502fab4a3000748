#include "engine/runtime/BehaviourPasses.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using Step = void (*)(Behaviour*);

// The function a virtual call of `method` on `b` reaches (g++ resolves a bound member
// function pointer to a plain one).
Step Reached(Behaviour& b, void (Behaviour::*method)()) {
  return (Step)(b.*method);
}

uint8_t Overridden(Behaviour& b) {
  uint8_t passes = 0;
  if (Reached(b, &Behaviour::Update) != (Step)(&Behaviour::Update))
    passes |= BehaviourPasses::kUpdate;
  if (Reached(b, &Behaviour::FixedUpdate) != (Step)(&Behaviour::FixedUpdate))
    passes |= BehaviourPasses::kFixedUpdate;
  if (Reached(b, &Behaviour::LateUpdate) != (Step)(&Behaviour::LateUpdate))
    passes |= BehaviourPasses::kLateUpdate;
  return passes;
}
#pragma GCC diagnostic pop
#else
uint8_t Overridden(Behaviour&) {
  return BehaviourPasses::kAll;
}
#endif

}  // namespace

uint8_t BehaviourPasses::Of(Behaviour& behaviour) {
  // Classes never change their methods, so the answer is kept for every world.
  static std::unordered_map<std::type_index, uint8_t> known;
  const std::type_index type(typeid(behaviour));
  const auto it = known.find(type);
  if (it != known.end()) return it->second;
  const uint8_t passes = Overridden(behaviour);
  known.emplace(type, passes);
  return passes;
}

}  // namespace engine
