#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Creates a registered, concrete component type, not yet attached (attach it with
// SceneObject::AttachComponent). An unknown name, a type that is not a component or an
// abstract one gives null and a reason.
std::unique_ptr<Component> CreateComponent(const TypeInfo& type, std::string* error = nullptr);
std::unique_ptr<Component> CreateComponent(std::string_view name, std::string* error = nullptr,
                                           const Registry& registry = Registry::Instance());

}  // namespace engine
