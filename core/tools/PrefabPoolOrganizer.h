#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Quorvanta::Tools {

// Names and orders a pool of UI object templates (its object's children) by the
// resource paths under which the UI pool serves them.
class PrefabPoolOrganizer : public engine::Behaviour {
 public:
  QV_CLONEABLE(PrefabPoolOrganizer)

  static constexpr const char* kDefaultFolder = "ResourceUI/ProcedureGuide/";

  // Authoring command: each child's name is cut at its first space and, unless it begins
  // with "ResourceUI", put under kDefaultFolder; then the children are sorted by name.
  void Organize();
  static std::string PoolName(const std::string& name);
};

}  // namespace Quorvanta::Tools
