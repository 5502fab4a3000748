/*
 * Casts a ray from pointerForward on every active Update, picks one interactable among the hits,
 * draws or hides the beam, and sends enter and exit events when the choice changes. The choice
 * stays in currentInteractable, which Press reads to decide where a press goes. Init has to run
 * first: it creates the event data shared by Update and Press and sets the flag without which both
 * return at once.
 */
#include "navigation/vr/VRUIInteractablePointer.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "navigation/vr/IVRUIInteractable.h"
#include "navigation/vr/VrRigSetup.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VRUIInteractablePointer) {
  engine::RegisterClass<VRUIInteractablePointer>("Quorvanta.VR.VRUIInteractablePointer",
                                                 kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("line", &VRUIInteractablePointer::line)
      .Field("pointerTip", &VRUIInteractablePointer::pointerTip)
      .Field("pointerForward", &VRUIInteractablePointer::pointerForward)
      .Field("uiMask", &VRUIInteractablePointer::uiMask);
}

namespace {
// Sends the event to the object and to every object above it.
template <class H>
void SendUp(engine::SceneObject* object, engine::PointerEventData& data,
            engine::ExecuteEvents::EventFunction<H> function) {
  // The walk goes on to the root even after some object has handled the event, so containers
  // around the element are told as well.
  for (engine::Transform* t = object->transform(); t != nullptr; t = t->parent())
    engine::ExecuteEvents::Execute<H>(t->sceneObject(), data, function);
}
}  // namespace

IVRUIInteractable* InteractableOf(const engine::SceneObject* object) {
  if (object == nullptr) return nullptr;
  for (engine::Component* component : object->GetComponents<engine::Component>()) {
    // The interface is separate from the component type, so each component is cast to it; the
    // first that implements it wins, in component order.
    if (auto* element = dynamic_cast<IVRUIInteractable*>(component)) return element;
  }
  return nullptr;
}

// A null forward keeps the pointerForward already assigned. Calling this again reuses the line but
// replaces the event data.
void VRUIInteractablePointer::Init(engine::Transform* forward, bool rightHand) {
  offPointerColor = UI::StyleManager::GetColor("Highlight 3");
  onPointerColor = UI::StyleManager::GetColor("Highlight 2");
  if (forward != nullptr) pointerForward = forward;
  if (!line) line = sceneObject()->AddComponent<engine::LineRenderer>();
  line->positionCount(2);
  line->startWidth = 0.01f;
  line->endWidth = 0.01f;
  // When the shader cannot be found, the line keeps whatever material it has.
  if (engine::Shader* shader = engine::Shader::Find("UI/RenderAboveUi")) {
    line->sharedMaterial(engine::Material::Create(shader));
  }
  line->sortingOrder = 300;
  currentPointerColor = offPointerColor;
  SetColor(offPointerColor);
  right = rightHand;
  pointerEventData = std::make_shared<engine::PointerEventData>(engine::EventSystem::current());
  init = true;
}

void VRUIInteractablePointer::SetColor(const engine::Color& color) {
  // Init sets currentPointerColor before it calls here, so comparing that alone would skip the
  // first painting; the line's own colour has to match too.
  if (color == currentPointerColor && line && line->startColor == color) return;
  currentPointerColor = color;
  if (engine::LineRenderer* beam = line.get()) {
    beam->startColor = beam->endColor = color;
    if (engine::Material* material = beam->sharedMaterial()) material->color(color);
  }
  if (engine::Transform* tip = pointerTip.get()) {
    if (auto* renderer = tip->sceneObject()->GetComponent<engine::Renderer>()) {
      // This writes the shared material, so other renderers using the same one change colour with
      // the tip.
      if (engine::Material* material = renderer->sharedMaterial()) material->color(color);
    }
  }
}

void VRUIInteractablePointer::Draw(const engine::Vector3& to) {
  // pointerForward must be set here; Update checks it before any drawing.
  const engine::Vector3 from = pointerForward->position();
  if (engine::LineRenderer* beam = line.get()) {
    beam->enabled(true);
    beam->SetPosition(0, from);
    beam->SetPosition(1, to);
  }
  if (engine::Transform* tip = pointerTip.get()) {
    tip->sceneObject()->SetActive(true);
    tip->position(to);
    VrRigSetup* rig = VrRigSetup::Instance();
    // Without a rig or a head the tip keeps its rotation.
    if (const engine::Transform* head = rig != nullptr ? rig->Head() : nullptr) tip->LookAt(head);
  }
}

void VRUIInteractablePointer::HideBeam() {
  if (engine::LineRenderer* beam = line.get()) beam->enabled(false);
  if (engine::Transform* tip = pointerTip.get()) tip->sceneObject()->SetActive(false);
}

void VRUIInteractablePointer::Update() {
  if (!init || !pointerForward) return;
  VrRigSetup* rig = VrRigSetup::Instance();
  // The width is in world units, so it follows the rig's scale: 0.02 at scale 2, and 0.01 when
  // there is no rig.
  const float width = 0.01f * (rig != nullptr ? rig->transform()->lossyScale().x : 1.0f);
  if (engine::LineRenderer* beam = line.get()) beam->startWidth = beam->endWidth = width;

  const engine::Ray ray(pointerForward->position(), pointerForward->forward());
  // choiceHit and lastHit point into this vector, so it must not be changed before their last use
  // below.
  hits = engine::Physics::RaycastAll(ray, raycastDistance, uiMask);
  IVRUIInteractable* choice = nullptr;
  const engine::RaycastHit* choiceHit = nullptr;
  const engine::RaycastHit* lastHit = nullptr;
  for (const engine::RaycastHit& h : hits) {
    const engine::Collider* collider = h.collider();
    if (collider == nullptr) continue;
    // Recorded before the filters, so that the beam can also end on something that cannot be
    // chosen. It is the last hit in list order, not necessarily the farthest.
    lastHit = &h;
    IVRUIInteractable* element = InteractableOf(collider->sceneObject());
    if (element == nullptr || !element->IsInteractable() ||
        !collider->sceneObject()->activeInHierarchy() || element->allowPassthrough())
      continue;
    // The comparison is strict, so on equal layers the earlier hit stays: layers 0, 300, 300
    // choose the second. Distance plays no part.
    if (choice == nullptr || element->layer() > choice->layer()) {
      choice = element;
      choiceHit = &h;
    }
  }

  if (choice != nullptr) {
    Draw(choiceHit->point);
    if (pointerEventData) {
      // These are the x and y of the hit point in the world, not screen pixels.
      pointerEventData->position = engine::Vector2(choiceHit->point.x, choiceHit->point.y);
      pointerEventData->pressPosition = pointerEventData->position;
    }
  } else if (lastHit == nullptr) {
    HideBeam();
  } else {
    const engine::Camera* main = engine::Camera::main();
    const int32_t layer = lastHit->collider()->sceneObject()->layer();
    // With a hit but no choice, the beam ends there only if the main camera draws that layer, so
    // it does not stop in mid-air at something unseen. Layer 5, for example, is tested as bit
    // value 32.
    if (main != nullptr && (main->cullingMask & (1 << layer)) != 0) {
      Draw(lastHit->point);
    } else {
      HideBeam();
    }
  }

  engine::SceneObject* chosen = choice != nullptr ? choice->interactableObject() : nullptr;
  engine::SceneObject* previous = currentInteractable.get();
  if (chosen != nullptr) {
    SetColor(onPointerColor);
    if (pointerEventData) {
      // Staying on one element sends nothing more. On a change the new element's enter goes out
      // before the old one's exit.
      if (chosen != previous)
        SendUp<engine::IPointerEnterHandler>(chosen, *pointerEventData,
                                             engine::ExecuteEvents::pointerEnterHandler);
      if (previous != nullptr && previous != chosen)
        SendUp<engine::IPointerExitHandler>(previous, *pointerEventData,
                                            engine::ExecuteEvents::pointerExitHandler);
    }
    // This holds the choice of the frame before: on moving from A to B it is A for that frame, and
    // B from the next if the beam stays.
    pointerOverInteractable = previous;
    currentInteractable = chosen;
  } else {
    SetColor(offPointerColor);
    if (previous != nullptr && pointerEventData)
      SendUp<engine::IPointerExitHandler>(previous, *pointerEventData,
                                          engine::ExecuteEvents::pointerExitHandler);
    pointerOverInteractable = previous;
    currentInteractable = nullptr;
  }
}

bool VRUIInteractablePointer::Press(bool pressed) {
  if (!init || !pointerEventData) return false;
  engine::PointerEventData& data = *pointerEventData;
  if (pressed) {
    engine::SceneObject* target = currentInteractable.get();
    if (target == nullptr) return false;
    data.button = engine::PointerEventData::InputButton::Left;
    data.pointerEnter = target;
    // pointerPress takes the result of ExecuteHierarchy, while pressedInteractable keeps the
    // element pointed at. The release is matched against the latter, so it does not depend on
    // which object handled the press.
    data.pointerPress = engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerDownHandler>(
        target, data, engine::ExecuteEvents::pointerDownHandler);
    pressedInteractable = target;
    // The press counts as used even if nothing handled the pointer-down.
    return true;
  }
  // The release goes to the element that was pressed, wherever the beam is now: press A, move to B
  // and release, and A gets pointer-up but no click.
  engine::SceneObject* target = pressedInteractable.get();
  if (target == nullptr) return false;
  // Cleared before the events go out, so a handler that leads back here with another release finds
  // nothing to release.
  pressedInteractable = nullptr;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerUpHandler>(
      target, data, engine::ExecuteEvents::pointerUpHandler);
  // A click only when the beam is still on what it pressed, as a mouse click is.
  if (currentInteractable.get() == target)
    engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerClickHandler>(
        target, data, engine::ExecuteEvents::pointerClickHandler);
  // Cleared only after the click, so that the up and click handlers can still read it.
  data.pointerPress = nullptr;
  return true;
}

// A Ref member added to this class needs its own line here, as the present ones have.
void VRUIInteractablePointer::RemapRefs(const engine::RefRemap& remap) {
  remap(line);
  remap(pointerTip);
  remap(pointerForward);
  remap(pointerOverInteractable);
  remap(currentInteractable);
  remap(pressedInteractable);
}

}  // namespace Quorvanta::VR
