/*
 * Passes both handles of each stored call through the Ref overload, which leaves outside objects
 * alone.
 */
#include "engine/core/RefRemap.h"

#include "engine/core/EngineEvent.h"

namespace engine {

void RefRemap::operator()(EngineEventBase& event) const {
  for (StoredCall& call : event.storedCalls()) {
    (*this)(call.target);
    (*this)(call.objectArgument);
  }
}

}  // namespace engine
