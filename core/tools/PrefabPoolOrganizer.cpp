/*
 * Renames the children of a template pool to resource paths and then sorts them by those new
 * names. The work is done on a copied list of the children, because reordering siblings changes
 * what an index refers to.
 */
#include "core/tools/PrefabPoolOrganizer.h"

#include <algorithm>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(PrefabPoolOrganizer) {
  engine::RegisterClass<PrefabPoolOrganizer>("PrefabPoolOrganizer", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("Organize", &PrefabPoolOrganizer::Organize);
}

std::string PrefabPoolOrganizer::PoolName(const std::string& name) {
  // Without a space, find gives npos and the whole name is kept. "Button (1)" becomes
  // "ResourceUI/ProcedureGuide/Button"; a second run leaves that unchanged because of its prefix.
  std::string cut = name.substr(0, name.find(' '));
  if (cut.rfind("ResourceUI", 0) != 0) cut = kDefaultFolder + cut;
  return cut;
}

void PrefabPoolOrganizer::Organize() {
  engine::Transform* pool = transform();
  std::vector<engine::Transform*> children;
  for (int32_t i = 0; i < pool->childCount(); ++i)
    children.push_back(pool->GetChild(i));
  for (engine::Transform* child : children)
    child->sceneObject()->name(PoolName(child->sceneObject()->name()));
  // Cutting can leave equal names, and the stable sort keeps those children in their previous
  // order.
  std::stable_sort(children.begin(), children.end(),
                   [](engine::Transform* a, engine::Transform* b) {
                     return a->sceneObject()->name() < b->sceneObject()->name();
                   });
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->SetSiblingIndex(static_cast<int32_t>(i));
}

}  // namespace Quorvanta::Tools
