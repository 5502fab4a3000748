/*
 * Creates components through the factory held in their type info, turning an unregistered name, a
 * missing factory or a failing constructor into null and, if asked for, a reason.
 */
#include "engine/reflect/ComponentFactory.h"

#include <exception>

namespace engine {

std::unique_ptr<Component> CreateComponent(const TypeInfo& type, std::string* error) {
  TypeInfo::ComponentFactory factory = type.componentFactory();
  if (factory == nullptr) {
    if (error) {
      *error = type.isComponent() ? "component type '" + type.fullName() + "' cannot be created"
                                  : "'" + type.fullName() + "' is not a component type";
    }
    return nullptr;
  }
  // Only exceptions derived from std::exception end in the null return below; anything else thrown
  // passes on to the caller.
  try {
    return factory();
  } catch (const std::exception& e) {
    if (error) *error = "creating '" + type.fullName() + "' failed: " + e.what();
  }
  return nullptr;
}

std::unique_ptr<Component> CreateComponent(std::string_view name, std::string* error,
                                           const Registry& registry) {
  const TypeInfo* type = registry.Find(name);
  if (type == nullptr) {
    if (error) *error = "type '" + std::string(name) + "' is not registered";
    return nullptr;
  }
  return CreateComponent(*type, error);
}

}  // namespace engine
