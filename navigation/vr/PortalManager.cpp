/*
 * Turns the portals found in the scene into working objects. Start hands over to OnJsonLoad, which
 * picks one of two builders for a portal and skips one that already holds a zone or a proxy. The
 * zoom builder hangs a ScaleTeleport zone on the end point; the legacy builder sets up a window at
 * the start, an exit volume at the end, a proxy copied from the template and two paired
 * PortalTriggers. ScaleTeleport calls back into SetupScale and DismissScale for the headset fade.
 */
#include "navigation/vr/PortalManager.h"

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Primitive.h"
#include "interaction/SimpleAction.h"
#include "navigation/vr/PortalTrigger.h"
#include "navigation/vr/ScaleTeleport.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrPortal.h"
#include "navigation/vr/VrRigProxy.h"

namespace Quorvanta::VR {

namespace {

// The picture of a legacy portal's highlights, the sprite resource "portalhighlight"; null
// (logged once by the atlas) when the resources lack it.
engine::Sprite* HighlightSprite() {
  const auto atlas = engine::SpriteAtlas::Find("portalhighlight");
  return atlas != nullptr ? atlas->GetSprite("portalhighlight") : nullptr;
}

}  // namespace

QV_REGISTER_TYPES(PortalManager) {
  engine::RegisterClass<PortalManager>("Quorvanta.VR.PortalManager", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("proxyTemplate", &PortalManager::proxyTemplate);
}

void PortalManager::Start() {
  OnJsonLoad();
}

void PortalManager::OnJsonLoad() {
  for (VrPortal* portal : engine::FindObjectsOfType<VrPortal>()) {
    // A portal is built once.
    if (portal->connectedScaleTeleport || portal->myProxy) continue;
    if (portal->useLegacyPortals) {
      BuildLegacyPortal(*portal);
    } else {
      BuildZoomPortal(*portal);
    }
  }
}

// ScaleTeleport::OpenTeleportZoom calls this for zones that zoom in, before it moves the rig.
// Without a VrHeadsetFade instance nothing happens.
void PortalManager::SetupScale() {
  if (VrHeadsetFade* fade = VrHeadsetFade::Instance()) fade->FadeOut(1.0f, 0.0f);
}

// The counterpart for an animated ScaleTeleport::CloseTeleportZoom; an immediate close does not
// come through here.
void PortalManager::DismissScale() {
  if (VrHeadsetFade* fade = VrHeadsetFade::Instance()) fade->FadeIn(1.0f, 1.0f);
}

void PortalManager::BuildZoomPortal(VrPortal& portal) {
  engine::Transform* end = portal.EndPoint.get();
  if (end == nullptr) {
    engine::Log::Warning("A zoom portal without an end point is left out");
    return;
  }
  engine::SceneObject* zoneObject = engine::SceneObject::Create("EndPortal", end);
  engine::Transform* zone = zoneObject->transform();
  // The zone sits exactly on the end point but is turned half round about y, so its forward axis
  // points against the end point's.
  zone->localPosition(engine::Vector3());
  zone->localRotation(engine::Quaternion::identity);
  zone->Rotate(engine::Vector3(0.0f, 180.0f, 0.0f));
  zoneObject->layer(engine::Layers::NameToLayer("VR"));
  // Built inactive so that the zone reads its settings when it wakes.
  zoneObject->SetActive(false);
  auto* scale = zoneObject->AddComponent<ScaleTeleport>();
  // Only x of the world scale is read, so even scaling is assumed. A world scale of 0.5 with a
  // multiplier of 4 gives a scaleAmount of 2.
  scale->scaleAmount = zone->lossyScale().x * portal.ScaleMultiplier;
  // The direction comes from the multiplier alone, not from scaleAmount: a multiplier of 0.5 at a
  // world scale of 4 gives scaleAmount 2, yet the zone still counts as zooming in.
  scale->zoomOut = portal.ScaleMultiplier >= 1.0f;
  scale->facingType = portal.FacingType;
  scale->outlineShape = portal.OutlineShape;
  scale->useHandTriggers = portal.useHandTriggers;
  scale->AnimationStateName = portal.AnimationStateName;
  portal.connectedScaleTeleport = scale;
  auto* box = zoneObject->AddComponent<engine::BoxCollider>();
  // As a trigger the box reports hands to ScaleTeleport's OnTriggerStay and OnTriggerExit instead
  // of blocking them.
  box->isTrigger = true;
  box->size = engine::Vector3(1.0f, 1.0f, 0.65f);
  box->center = engine::Vector3();
  zoneObject->SetActive(true);
  if (portal.startDisabled) {
    portal.Deactivate();
  } else {
    portal.Activate();
  }
}

void PortalManager::BuildLegacyPortal(VrPortal& portal) {
  engine::Transform* start = portal.StartPoint.get();
  engine::Transform* end = portal.EndPoint.get();
  // Checked before the first object is created, so a refused portal leaves nothing half built in
  // the scene.
  if (start == nullptr || end == nullptr) {
    engine::Log::Warning("A legacy portal needs a start and an end point; it is left out");
    return;
  }
  const int32_t vrLayer = engine::Layers::NameToLayer("VR");
  engine::SceneObject* window = engine::CreatePrimitive(engine::PrimitiveType::Quad);
  window->name("PortalWindow");
  window->transform()->SetParent(start, false);
  window->layer(vrLayer);
  // The quad's own collider goes at once rather than at a later cleanup, so that the box added
  // next is the window's only collider.
  if (auto* meshCollider = window->GetComponent<engine::Collider>())
    engine::Object::DestroyImmediate(meshCollider);
  auto* entranceBox = window->AddComponent<engine::BoxCollider>();
  entranceBox->isTrigger = true;
  entranceBox->size = engine::Vector3(1.0f, 1.0f, 1.0f);
  // One unit deep and centred at 0.5, the box reaches from the window's plane at z 0 to z 1 on its
  // forward side.
  entranceBox->center = engine::Vector3(0.0f, 0.0f, 0.5f);

  engine::SceneObject* exitObject = engine::SceneObject::Create("EndPortal", end);
  exitObject->layer(vrLayer);
  auto* body = exitObject->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;

  engine::SceneObject* proxy = nullptr;
  if (const engine::SceneObject* source = proxyTemplate.get()) {
    proxy = engine::Instantiate(source, exitObject->transform());
    // The template is kept hidden where it is held; its copy works.
    proxy->SetActive(true);
    if (auto* mirror = proxy->GetComponent<VrRigProxy>()) {
      mirror->MySidePortal = end;
      mirror->UserSidePortal = start;
      mirror->VrRig = transform();
      mirror->CullingDistance = portal.CullingDistance;
      if (engine::Camera* camera = proxy->GetComponentInChildren<engine::Camera>(true)) {
        // A VrPortal on the start point's parent decides the far clip plane; the portal being
        // built is only the fallback.
        const VrPortal* owner = start->parent() != nullptr
                                    ? start->parent()->sceneObject()->GetComponent<VrPortal>()
                                    : nullptr;
        camera->farClipPlane = owner != nullptr ? owner->farClipPlane : portal.farClipPlane;
      }
      portal.myProxy = mirror;
    }
  } else {
    engine::Log::Warning("No portal proxy template; nothing mirrors the far side");
  }

  auto* exitBox = exitObject->AddComponent<engine::BoxCollider>();
  exitBox->isTrigger = true;
  // The exit volume takes the entrance's world size, so both ends match even if the end point
  // stands elsewhere in the hierarchy.
  exitBox->size = start->lossyScale();
  exitBox->center = engine::Vector3();
  // Moving forward by half the depth puts the box's rear face on the end point: a start scale of
  // (2, 3, 1) moves it 0.5, and the box spans z 0 to 1. The proxy is already a child and moves
  // along.
  exitObject->transform()->localPosition(engine::Vector3::forward * (exitBox->size->z / 2.0f));

  auto* entrance = window->AddComponent<PortalTrigger>();
  entrance->isEntrance = true;
  entrance->allowOthers = portal.AllowHeadsetCollision;
  entrance->rigProxy = proxy;
  auto* exit = exitObject->AddComponent<PortalTrigger>();
  exit->isEntrance = false;
  exit->allowOthers = true;
  exit->rigProxy = proxy;
  // Each end needs the other, because PortalTrigger::ReturnHands empties the hand lists of both.
  entrance->otherTrigger = exit;
  exit->otherTrigger = entrance;

  // The highlights just behind both ends, 1 x 1 units each; the far one hidden. The sprite
  // resource is 1 x 1 units at its own size, where a sliced draw at (1, 1) and the plain
  // draw of the engine's sprite renderer (which has no sliced mode) are the same picture.
  engine::Sprite* sprite = HighlightSprite();
  engine::SceneObject* far = nullptr;
  for (engine::Transform* parent : {start, exitObject->transform()}) {
    engine::SceneObject* highlight = engine::SceneObject::Create("Portal highlight");
    highlight->transform()->SetParent(parent, true);
    highlight->transform()->rotation(parent->rotation());
    // The small step back keeps the picture out of the window's plane, where two surfaces at the
    // same depth would flicker.
    highlight->transform()->position(parent->position() - parent->forward() * 0.001f);
    highlight->transform()->localScale(engine::Vector3::one);
    highlight->AddComponent<engine::SpriteRenderer>()->sprite(sprite);
    // Overwritten on each pass, so after the loop it holds the exit's highlight. The start must
    // stay first in the list, or the near highlight would be the one hidden.
    far = highlight;
  }
  if (far != nullptr) far->SetActive(false);

  // With controls, the state name and the Open flag are set directly and Activate and Deactivate
  // are not called: startDisabled gives "closed" and Open false.
  if (portal.controls) {
    portal.controlsState = portal.startDisabled ? "closed" : "open";
    if (auto* action = portal.controls->GetComponent<InteractionSystem::SimpleAction>())
      action->TransitionToState(portal.controlsState);
    portal.Open = !portal.startDisabled;
  } else if (portal.startDisabled) {
    portal.Deactivate();
  } else {
    portal.Activate();
  }
  if (portal.controlsShowingOnStart) {
    portal.ShowControls();
  } else {
    portal.HideControls();
  }
}

void PortalManager::RemapRefs(const engine::RefRemap& remap) {
  remap(proxyTemplate);
}

}  // namespace Quorvanta::VR
