#include "navigation/vr/VrRigTemplate.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/controls/Button.h"
#include "instruments/vr/VrToolbelt.h"
#include "navigation/VrController.h"
#include "navigation/settings/DynamicResolution.h"
#include "navigation/vr/PortalHandTrigger.h"
#include "navigation/vr/PortalManager.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrRigProxy.h"
#include "navigation/vr/VrRigSetup.h"
#include "navigation/vr/VrTeleportPointer.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta::VR {

namespace {
using engine::SceneObject;
using engine::Vector3;

SceneObject* Child(SceneObject& parent, const char* name) {
  return SceneObject::Create(name, parent.transform());
}

void BuildController(SceneObject& controller) {
  controller.layer(engine::Layers::NameToLayer("VrController"));
  auto* hand = controller.AddComponent<VrController>();
  SceneObject* pivot = Child(controller, "MyPivot");
  Child(*pivot, "MainUITrigger");
  hand->myPivot = pivot->transform();
  // The glove's pivot hangs under the tracked pivot: the hand device blends the glove towards
  // what it hovers, which must not move the tracked pose (or the laser that leaves it).
  hand->handPivot = Child(*pivot, "HandPivot")->transform();
  auto* arc = controller.AddComponent<VrTeleportPointer>();
  SceneObject* marker = Child(controller, "End point");
  Child(*marker, "GuideArrow");
  marker->SetActive(false);
  arc->endPointTemplate = marker;
  // The arc passes through the interface, the wrist display included once its canvas has
  // moved to "WristWidget": the learner's own wrist would otherwise stop it.
  arc->LayerFilter = engine::Layers::GetMaskExcept({"VrController", "UI", "WristWidget", "VR"});
  hand->pointer = controller.AddComponent<VRUIInteractablePointer>();
  // The wrist display's canvas moves to "WristWidget" 3 s after it is set up: the beam tests
  // both layers, or the wrist bar stops taking the laser then.
  hand->pointer->uiMask = engine::Layers::GetMask({"UI", "WristWidget"});
  // The beam leaves the tracked pivot, so it follows the controller's pose.
  hand->pointer->pointerForward = pivot->transform();
  SceneObject* tip = Child(controller, "Pointer tip");
  tip->SetActive(false);
  hand->pointer->pointerTip = tip->transform();
  // The hand's trigger rides on the tracked pivot: zoom zones and portals sense the hand
  // where the learner holds it, not where the controller's root rests.
  SceneObject* sphere = Child(*pivot, "Hand trigger");
  sphere->tag("VrObject");
  sphere->AddComponent<engine::SphereCollider>()->radius = 0.05f;
  sphere->AddComponent<engine::Rigidbody>()->isKinematic = true;
  sphere->AddComponent<PortalHandTrigger>()->controller = hand;
}

void BuildRig(SceneObject& root) {
  SceneObject* head = Child(root, "Main Camera");
  head->tag("MainCamera");
  head->transform()->localPosition(Vector3(0.0f, 1.6f, 0.0f));
  head->AddComponent<engine::Camera>()->cullingMask = engine::Layers::GetMaskExcept({"Culled"});
  head->AddComponent<engine::AudioListener>();
  head->layer(engine::Layers::NameToLayer("VR"));
  head->AddComponent<engine::BoxCollider>()->size = Vector3(0.2f, 0.2f, 0.2f);

  SceneObject* fadeObject = Child(*head, "Headset fade");
  SceneObject* fadeMesh = Child(*fadeObject, "Fade mesh");
  fadeMesh->transform()->localPosition(Vector3(0.0f, 0.0f, 0.1f));
  fadeMesh->AddComponent<engine::MeshRenderer>()->sharedMaterial(
      engine::Material::Create("Unlit/Color"));
  fadeMesh->SetActive(false);
  fadeObject->AddComponent<VrHeadsetFade>()->FadeObj = fadeMesh;

  SceneObject* hands = Child(root, "Hand Camera");
  hands->AddComponent<engine::Camera>()->cullingMask = engine::Layers::GetMask({"VrController"});

  SceneObject* controller = Child(root, "Controller template");
  BuildController(*controller);
  controller->SetActive(false);

  SceneObject* belt = Child(root, "Toolbelt");
  belt->transform()->localPosition(Vector3(0.0f, 0.9f, 0.0f));
  SceneObject* slot = Child(*belt, "Slot");
  auto* slotRenderer = slot->AddComponent<engine::MeshRenderer>();
  engine::Material* beltLook = engine::Material::Create("Standard");
  beltLook->SetColor("_Color", engine::Color(0.3f, 0.3f, 0.3f, 0.5f));
  beltLook->SetColor("_SColor", engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
  beltLook->SetFloat("_Rim", 0.2f);
  beltLook->SetFloat("_Thr", 0.1f);
  slotRenderer->sharedMaterial(beltLook);
  auto* follow = belt->AddComponent<UI::LateParentTo>();
  follow->target = head->transform();
  follow->offset = Vector3(0.0f, -0.7f, 0.0f);
  follow->lockXrotation = true;
  follow->lockZrotation = true;
  follow->followSpeed = 2.0f;
  belt->AddComponent<engine::BoxCollider>()->isTrigger = true;
  belt->AddComponent<VrToolbelt>()->myModel = slotRenderer;

  // The far-side twin a legacy portal mirrors the rig with: its camera draws the far side
  // into a texture of its own for the portal's window, never onto the headset's screen.
  SceneObject* proxy = Child(root, "Portal proxy");
  proxy->AddComponent<VrRigProxy>();
  SceneObject* proxyView = Child(*proxy, "Proxy camera");
  proxyView->transform()->localPosition(Vector3(0.0f, 1.6f, 0.0f));
  auto* proxyCamera = proxyView->AddComponent<engine::Camera>();
  proxyCamera->targetTexture = engine::RenderTexture::Create(256, 256);
  proxy->SetActive(false);

  auto* rig = root.AddComponent<VrRigSetup>();
  rig->MyCamera = head;
  rig->HandCamera = hands;
  rig->controllerTemplate = controller;
  root.AddComponent<PortalManager>()->proxyTemplate = proxy;
  root.AddComponent<Navigation::DynamicResolution>();
}

void BuildOutline(SceneObject& root) {
  for (const char* side : {"Close", "Open"}) {
    SceneObject* canvas = Child(root, (std::string(side) + " Canvas").c_str());
    Child(*canvas, (std::string(side) + " Button").c_str())->AddComponent<engine::Button>();
  }
}
}  // namespace

void VrRigTemplate::Register() {
  if (!engine::Resources::HasTemplate(kPath)) engine::Resources::RegisterTemplate(kPath, BuildRig);
  for (const char* path : {"VR/Square_zoomOutline", "VR/Circle_zoomOutline"}) {
    if (!engine::Resources::HasTemplate(path))
      engine::Resources::RegisterTemplate(path, BuildOutline);
  }
}

SceneObject* VrRigTemplate::Spawn() {
  Register();
  const SceneObject* source = engine::Resources::LoadTemplate(kPath);
  if (source == nullptr) return nullptr;
  SceneObject* rig = engine::Instantiate(source);
  rig->name("VR Rig");
  engine::Object::DontDestroyOnLoad(rig);
  return rig;
}

}  // namespace Quorvanta::VR
