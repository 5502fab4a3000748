// Registers the animator, so that a scene can give an object the parameter store that its
// authored events (an animator driver) set.
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"

namespace engine {

QV_REGISTER_TYPES(EngineAnimatorTypes) {
  RegisterClass<Animator>("engine.Animator", "engine", registry)
      .Base<Behaviour>()
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace engine
