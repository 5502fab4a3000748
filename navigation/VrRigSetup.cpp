/*
 * Prepares the VR rig once at its start and puts it back whenever the scene exit callback runs.
 * Start records the rig's pose, and ResetVrRig writes that pose back, so the record must be made
 * before the callback can fire. The rig object outlives scene loads, which is why its pose has to
 * be restored by hand.
 */
#include "navigation/VrRigSetup.h"

#include "core/JsonLoaderObject.h"
#include "core/SystemModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"

namespace Quorvanta {

QV_REGISTER_TYPES(VrRigSetup) {
  engine::RegisterClass<VrRigSetup>("VrRigSetup", kSystemModule, registry)
      .Field("MyCamera", &VrRigSetup::MyCamera)
      .Field("HandCamera", &VrRigSetup::HandCamera)
      .Field("ReturnToCenterVisualizer", &VrRigSetup::ReturnToCenterVisualizer);
}

void VrRigSetup::Start() {
  engine::Camera* mainCamera = engine::Camera::main();
  const engine::SceneObject* mainObject =
      mainCamera != nullptr ? mainCamera->sceneObject() : nullptr;
  for (engine::AudioListener* listener : engine::FindObjectsOfType<engine::AudioListener>()) {
    // Leaves the listener on the main camera's object as it is and turns off those found on other
    // objects, so that sound is heard from the main camera.
    if (listener->sceneObject() != mainObject) listener->enabled(false);
  }
  startPos = transform()->position();
  startRot = transform()->eulerAngles();
  Json::JsonLoaderObject::PersistentRegisterSceneExitCallback(
      engine::Bind(this, &VrRigSetup::ResetVrRig));
  if (ReturnToCenterVisualizer) ReturnToCenterVisualizer->SetActive(false);
  // Hidden from the start until the first reset, which switches it on.
  if (HandCamera) HandCamera->SetActive(false);
  engine::Object::DontDestroyOnLoad(sceneObject());
}

void VrRigSetup::ResetVrRig() {
  transform()->position(startPos);
  transform()->eulerAngles(startRot);
  if (HandCamera) HandCamera->SetActive(true);
}

void VrRigSetup::RemapRefs(const engine::RefRemap& remap) {
  remap(MyCamera);
  remap(HandCamera);
  remap(ReturnToCenterVisualizer);
}

}  // namespace Quorvanta
