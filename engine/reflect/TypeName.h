#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The parts of a type name as documents write it.
struct TypeNameParts {
  std::string_view fullName;  // "Ns.Type", "Ns.Outer+Inner", "Generic`1[[Arg, Module]]"
  std::string_view module;    // empty when the text names none
};

// Splits "Ns.Type", "Ns.Type, Module" or the fully qualified
// "Ns.Type, Module, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" into the full
// name and the module, trimmed of blanks. Brackets of generic arguments stay whole. None
// for an empty name or unbalanced brackets.
std::optional<TypeNameParts> SplitTypeName(std::string_view text);

// ASCII case-insensitive equality.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
