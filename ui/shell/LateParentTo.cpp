#include "ui/shell/LateParentTo.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(LateParentTo) {
  engine::RegisterClass<LateParentTo>("Quorvanta.UI.LateParentTo", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("target", &LateParentTo::target)
      .Field("offset", &LateParentTo::offset)
      .Field("startRotation", &LateParentTo::startRotation);
}

void LateParentTo::LateUpdate() {
  const engine::Transform* followed = target.get();
  if (followed == nullptr) return;
  const engine::Quaternion rotation =
      followed->rotation() * engine::Quaternion::Euler(startRotation);
  transform()->rotation(rotation);
  transform()->position(followed->position() + rotation * offset);
}

void LateParentTo::RemapRefs(const engine::RefRemap& remap) {
  remap(target);
}

}  // namespace Quorvanta::UI
