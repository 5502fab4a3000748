/*
 * Resolves settings left null: the registry falls back to the process one, the contract to a
 * single shared default.
 */
#include "engine/serial/SerializerSettings.h"

#include "engine/reflect/Registry.h"

namespace engine {

const Registry& SerializerSettings::types() const {
  return registry ? *registry : Registry::Instance();
}

const MemberContract& SerializerSettings::memberContract() const {
  static const MemberContract defaultContract;
  return contract ? *contract : defaultContract;
}

}  // namespace engine
