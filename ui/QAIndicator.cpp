#include "ui/QAIndicator.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/PerWorld.h"
#include "navigation/Helpers.h"
#include "platform/ActivityBridge.h"

namespace Quorvanta {

QV_REGISTER_TYPES(QAIndicator) {
  engine::RegisterClass<QAIndicator>("QAIndicator", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

namespace {
engine::PerWorld<engine::Ref<QAIndicator>> instance;
}  // namespace

QAIndicator* QAIndicator::Instance() {
  return instance->get();
}

void QAIndicator::Start() {
  instance.Get() = this;
  text = GetComponent<engine::Text>();
}

void QAIndicator::Setup() {
  if (WebPlatform::ActivityBridge::productAppVersion() != -1 || !VR::Helpers::isVR()) return;
  engine::Camera* mainCamera = engine::Camera::main();
  if (mainCamera == nullptr) return;
  if (text) {
    if (text->text().empty()) text->text(kLabel);
    text->enabled(true);
  }
  transform()->SetParent(mainCamera->transform(), false);
  transform()->localPosition(engine::Vector3(0.554f, 0.426f, 1.0f));
  transform()->localRotation(engine::Quaternion::identity);
}

}  // namespace Quorvanta
