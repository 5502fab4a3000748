/*
 * Supplies the non-template half of singleton creation: the name of a type, and a copy of the
 * template stored under that name.
 */
#include "core/SingletonComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/reflect/Registry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace Quorvanta::detail {

std::string SingletonTypeName(const std::type_info& type) {
  if (const engine::TypeInfo* info = engine::Registry::Instance().Find(std::type_index(type))) {
    return info->fullName();
  }
  // Demangling returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the raw
  // type name is used.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only a double colon becomes a dot, and the extra increment skips its second half: "A::B"
    // gives "A.B", while a lone ':' is kept.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

engine::SceneObject* InstantiateSingletonTemplate(const std::string& fullName) {
  if (!engine::Resources::HasTemplate(fullName)) return nullptr;
  engine::SceneObject* original = engine::Resources::LoadTemplate(fullName);
  if (original == nullptr) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(original);
  if (copy != nullptr) copy->name(fullName);
  return copy;
}

}  // namespace Quorvanta::detail
