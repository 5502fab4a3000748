#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::UI {

// A pool of pre-built templates: the grandchildren of its object, each handed out once
// by its name (a resource path beginning with "ResourceUI").
class TemplatePoolManager : public SingletonComponent<TemplatePoolManager> {
 public:
  QV_CLONEABLE(TemplatePoolManager)

  std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> m_Templates;

  // The pooled object of that path, activated and taken out of the pool; null otherwise.
  engine::SceneObject* GetTemplateFromPool(std::string_view path);

  void Start() override;
};

}  // namespace Quorvanta::UI
