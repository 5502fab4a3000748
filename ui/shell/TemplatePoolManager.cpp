/*
 * Indexes the grandchildren of its object by name in Start and hands them out by path; a lookup
 * takes the entry out of the map, so the same path then yields null, as does every path before
 * Start has run.
 */
#include "ui/shell/TemplatePoolManager.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(TemplatePoolManager) {
  engine::RegisterClass<TemplatePoolManager>("Quorvanta.UI.TemplatePoolManager", kSystemModule,
                                             registry)
      .Base<engine::Behaviour>();
}

void TemplatePoolManager::Start() {
  m_Templates.clear();
  const engine::Transform* own = transform();
  for (int32_t i = 0; i < own->childCount(); ++i) {
    const engine::Transform* child = own->GetChild(i);
    for (int32_t j = 0; j < child->childCount(); ++j) {
      engine::Transform* grandchild = child->GetChild(j);
      const std::string& name = grandchild->name();
      // On a duplicate name emplace leaves the first entry alone, so the later object stays in the
      // scene but cannot be fetched.
      if (!m_Templates.emplace(name, engine::Ref<engine::SceneObject>(grandchild->sceneObject()))
               .second)
        engine::Log::ErrorFormat("The template pool holds '{0}' twice; the first is kept", name);
    }
  }
}

engine::SceneObject* TemplatePoolManager::GetTemplateFromPool(std::string_view path) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (path.rfind("ResourceUI", 0) != 0) return nullptr;
  const auto found = m_Templates.find(path);
  if (found == m_Templates.end()) return nullptr;
  engine::SceneObject* object = found->second.get();
  // The pointer is read before this because erasing invalidates the iterator. An entry whose
  // object is gone is dropped too.
  m_Templates.erase(found);
  if (object != nullptr) object->SetActive(true);
  return object;
}

}  // namespace Quorvanta::UI
