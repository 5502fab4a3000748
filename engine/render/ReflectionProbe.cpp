/*
 * Numbers render requests with a rising counter, without drawing anything.
 */
#include "engine/render/ReflectionProbe.h"

namespace engine {

int ReflectionProbe::RenderProbe() {
  return ++renderCount_;
}

}  // namespace engine
