/*
 * Marks QA launches with a label in one of two ways that exclude each other: OnGUI draws it flat
 * outside VR, Setup pins a text object to the camera in VR. Both leave at once unless the platform
 * version is -1. Start publishes the component for Instance() and hooks OnGUI, but does not call
 * Setup, which needs the text ref that Start binds.
 */
#include "ui/QAIndicator.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/ui/immediate/ImmediateGui.h"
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
  engine::Ref<QAIndicator> self = this;
  // The drawer tests a Ref instead of holding a bare pointer, so nothing is drawn once the
  // component is gone or disabled.
  guiHook_ = std::make_shared<engine::Connection>(engine::ImmediateGui::AddDrawer([self] {
    if (self && self->isActiveAndEnabled()) self->OnGUI();
  }));
}

void QAIndicator::OnGUI() {
  if (WebPlatform::ActivityBridge::productAppVersion() != -1 || engine::Application::isVR()) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  engine::ImmediateGui::Label(engine::Rect(width / 2.0f, height - 50.0f, kLabelWidth, kLabelHeight),
                              kLabel);
}

void QAIndicator::Setup() {
  if (WebPlatform::ActivityBridge::productAppVersion() != -1 || !engine::Application::isVR())
    return;
  engine::Camera* mainCamera = engine::Camera::main();
  if (mainCamera == nullptr) return;
  if (text) {
    // A text already set on the object is kept.
    if (text->text().empty()) text->text(kLabel);
    text->enabled(true);
  }
  // Parented first, because the position and rotation below are relative to the camera.
  transform()->SetParent(mainCamera->transform(), false);
  transform()->localPosition(engine::Vector3(0.554f, 0.426f, 1.0f));
  transform()->localRotation(engine::Quaternion::identity);
}

}  // namespace Quorvanta
