/*
 * Wraps a builder in a resource template so that the root already has its rectangle and layer when
 * the builder runs; an empty builder leaves just that root.
 */
#include "engine/ui/builders/UITemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void RegisterUITemplate(std::string path, std::function<void(SceneObject& root)> builder) {
  Resources::RegisterTemplate(std::move(path), [builder = std::move(builder)](SceneObject& root) {
    root.AddComponent<RectTransform>();
    root.layer(UIFactory::kUILayer);
    if (builder) builder(root);
  });
}

}  // namespace engine
