#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Quorvanta {
class SystemDefinition;
}

namespace Quorvanta::Electrical {

// One entry of the electrical model template library: a complete definition, in
// template-local indices (plain nodes first, parametric nodes after them).
class EMSPrefab {
 public:
  EMSPrefab() = default;
  EMSPrefab(std::string prefabName, std::string prefabDescription)
      : name(std::move(prefabName)), description(std::move(prefabDescription)) {}
  virtual ~EMSPrefab() = default;

  std::string name;
  std::string description;
  std::shared_ptr<SystemDefinition> definition;

  // The library text: every object carries its type name first.
  static std::string Write(const EMSPrefab& prefab);
  // The template of a library text with every node GUID member emptied (so that placing
  // it gives its nodes fresh GUIDs), or null with the reason in `error`: a text that
  // does not parse, nests too deep, names a foreign type or holds members of the wrong
  // kind. Nothing else of the text is changed.
  static std::shared_ptr<EMSPrefab> Read(std::string_view text, std::string* error = nullptr);
};

}  // namespace Quorvanta::Electrical
