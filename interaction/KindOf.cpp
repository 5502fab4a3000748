/*
 * Checks an object's type by name: it looks up the TypeInfo registered under the object's typeid
 * and compares each level of its hierarchy, so null or unregistered objects match nothing.
 */
#include "interaction/KindOf.h"

#include <typeindex>

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvanta::InteractionSystem {

bool IsKindOf(const engine::Object* object, std::string_view name) {
  if (object == nullptr) return false;
  const engine::TypeInfo* type =
      engine::Registry::Instance().Find(std::type_index(typeid(*object)));
  if (type == nullptr) return false;
  for (const engine::TypeInfo* level : type->hierarchy()) {
    if (level->name() == name) return true;
  }
  return false;
}

}  // namespace Quorvanta::InteractionSystem
