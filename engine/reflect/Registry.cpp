/*
 * Keeps the registered types and finds or creates them by name. Add fills the owning list, the
 * registration order and both maps together, while AddAlias keeps extra spellings apart as text
 * that leads to a full name. CreateRecord and CreateValue go through Find and turn a miss into a
 * reason, and a refused registration is recorded in errors_.
 */
#include "engine/reflect/Registry.h"

#include <cctype>
#include <utility>

#include "engine/reflect/BuiltinTypes.h"
#include "engine/reflect/TypeName.h"

// Static registration and static libraries: a registrar runs only when the linker keeps
// its object file. Files that hold nothing else the program references (a type that is
// only ever created by name from a document) must be linked whole, which the build does
// for the libraries of registered types.

namespace engine {

namespace {

// Used for storing and for searching, so only the module ignores case: "Ns.Type" with
// "Assembly-CSharp" gives "Ns.Type, assembly-csharp".
std::string AliasKey(const TypeNameParts& parts) {
  std::string key(parts.fullName);
  if (!parts.module.empty()) {
    key += ", ";
    for (char c : parts.module)
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace

Registry::Registry() {
  // Passes *this because Instance() may still be initialising its static here, and calling it
  // would re-enter that.
  RegisterBuiltinTypes(*this);
}

Registry::~Registry() = default;

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  std::optional<TypeNameParts> parts = SplitTypeName(name);
  if (!parts) return nullptr;
  if (!parts->module.empty()) {
    // Pair aliases are tried before real names, so they can accept a module that is not the
    // target's own. A hit ends the search even when its target is not registered.
    auto alias = aliases_.find(AliasKey(*parts));
    if (alias != aliases_.end()) {
      auto it = byName_.find(alias->second);
      return it == byName_.end() ? nullptr : it->second;
    }
  }
  auto it = byName_.find(parts->fullName);
  if (it != byName_.end()) {
    const TypeInfo* type = it->second;
    if (!parts->module.empty() && !EqualsIgnoreCase(parts->module, type->moduleName())) {
      return nullptr;
    }
    return type;
  }
  // Reached only when no registered type has this name; the module is not compared.
  auto alias = aliases_.find(parts->fullName);
  if (alias == aliases_.end()) return nullptr;
  auto target = byName_.find(alias->second);
  return target == byName_.end() ? nullptr : target->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::AddAlias(std::string alias, std::string fullName) {
  std::optional<TypeNameParts> parts = SplitTypeName(alias);
  if (!parts) {
    errors_.push_back("alias '" + alias + "' is not a type name");
    return;
  }
  // The target stays text until Find resolves it, so an alias may be added before its type.
  // Repeating an alias replaces the target.
  aliases_.insert_or_assign(AliasKey(*parts), std::move(fullName));
}

AnyRecord Registry::CreateRecord(std::string_view name, std::string* error) const {
  const TypeInfo* type = Find(name);
  if (type == nullptr) {
    if (error) *error = "type '" + std::string(name) + "' is not registered";
    return {};
  }
  if (!type->isClassRecord()) {
    if (error) {
      *error = "'" + type->fullName() + "' is a " + TypeCategoryName(type->category()) +
               ", not a class record";
    }
    return {};
  }
  return type->CreateRecord(error);
}

std::any Registry::CreateValue(std::string_view name, std::string* error) const {
  const TypeInfo* type = Find(name);
  if (type == nullptr) {
    if (error) *error = "type '" + std::string(name) + "' is not registered";
    return {};
  }
  return type->CreateValue(error);
}

TypeInfo* Registry::Add(std::string fullName, std::string moduleName, std::type_index type,
                        TypeCategory category) {
  if (fullName.empty() || !SplitTypeName(fullName) || fullName.find(',') != std::string::npos) {
    errors_.push_back("'" + fullName + "' is not a valid full type name");
    return nullptr;
  }
  if (byName_.count(fullName) != 0) {
    errors_.push_back("type '" + fullName + "' is registered twice");
    return nullptr;
  }
  if (byType_.count(type) != 0) {
    errors_.push_back("C++ type of '" + fullName + "' is already registered as '" +
                      byType_.at(type)->fullName() + "'");
    return nullptr;
  }
  // Held by unique_ptr so the raw pointers in ordered_ and the maps survive growth of owned_. The
  // name has been moved away after this, hence info->fullName() below.
  owned_.push_back(std::make_unique<TypeInfo>(*this, std::move(fullName), std::move(moduleName),
                                              type, category));
  TypeInfo* info = owned_.back().get();
  ordered_.push_back(info);
  byName_.emplace(info->fullName(), info);
  byType_.emplace(type, info);
  Changed();
  return info;
}

Registrar::Registrar(Registry::RegistrationFn fn) {
  fn(Registry::Instance());
}

}  // namespace engine
