/*
 * Registers the hint display's type with its stored fields and a template whose root carries the
 * component, so that a device can make its display by loading that template. At run time the code
 * keeps the quad lists: Start empties them, Unsnap hides their renderers and RemapRefs redirects
 * the references they hold.
 */
#include "interaction/InteractionAffordance.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(InteractionAffordance) {
  engine::RegisterClass<InteractionAffordance>("Quorvanta.InteractionSystem.InteractionAffordance",
                                               kSystemModule, registry)
      .Field("pushPull", &InteractionAffordance::pushPull)
      .Field("twist", &InteractionAffordance::twist)
      .Field("placement", &InteractionAffordance::placement)
      .Field("shake", &InteractionAffordance::shake)
      .Field("worldSpace", &InteractionAffordance::worldSpace);
}

namespace {
struct AffordanceTemplate {
  AffordanceTemplate() {
    engine::Resources::RegisterTemplate(
        InteractionAffordance::kTemplate,
        [](engine::SceneObject& root) { root.AddComponent<InteractionAffordance>(); });
  }
};
// Its constructor runs during static initialisation, so the template is registered before a
// device's Setup asks for it.
const AffordanceTemplate affordanceTemplate;
}  // namespace

void InteractionAffordance::Start() {
  quads.clear();
  rends.clear();
}

void InteractionAffordance::Unsnap() {
  snap = nullptr;
  for (const auto& rend : rends) {
    if (rend) rend->enabled(false);
  }
}

// The snap and device pointers are plain pointers and keep their values here.
void InteractionAffordance::RemapRefs(const engine::RefRemap& remap) {
  remap(pushPull);
  remap(twist);
  remap(placement);
  remap(shake);
  remap(quadTemplate);
  for (auto& quad : quads)
    remap(quad);
  for (auto& rend : rends)
    remap(rend);
}

}  // namespace Quorvanta::InteractionSystem
