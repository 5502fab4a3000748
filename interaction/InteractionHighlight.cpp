/*
 * Blinks a colour on an object, either on its own material (assetHighlight) or on a primitive
 * shell or arrow that is built at the first blink and reused. BeginBlink starts two things that
 * run side by side: a repeating BlinkStep, whose tweens move currentColor, and ColourRoutine,
 * which paints currentColor at the end of each frame. The two meet only in currentColor and
 * isActive. EndBlink clears isActive, which lets the routine leave its loop, and cancels the
 * repeating step.
 */
#include "interaction/InteractionHighlight.h"

#include "engine/core/AmbientPicture.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::InteractionSystem {

void InteractionHighlight::BeginBlink() {
  // A running blink is ended first, so its repeating step and tween are cancelled before new ones
  // replace them.
  if (isActive) EndBlink();
  isActive = true;
  if (assetHighlight) {
    if (!meshRenderer) meshRenderer = GetComponent<engine::Renderer>();
    // The rest colour is the material's own, read before the hint first paints it.
    if (!originalTaken_ && meshRenderer && meshRenderer->material() != nullptr) {
      originalColor = meshRenderer->material()->color();
      originalTaken_ = true;
    }
  } else if (!meshRenderer) {
    MakeShell();
  } else {
    meshRenderer->sceneObject()->SetActive(true);
  }
  if (!meshRenderer && !noShellLogged_) {
    noShellLogged_ = true;
    engine::Log::Warning("The highlight on " + name() + " has no renderer to colour", this);
  }
  currentColor = startColor;
  // A rate above 0 is both the repeat interval and the length of each tween. Otherwise no step is
  // scheduled, and the routine keeps painting endColor.
  if (blinkRate > 0.0f) {
    blink_ = engine::Delegate<>(this, [this] { BlinkStep(); });
    InvokeRepeating(blink_, delay, blinkRate);
  } else {
    if (!steadyLogged_) {
      steadyLogged_ = true;
      engine::Log::Warning("The highlight on " + name() +
                               " has no blink rate above 0; it shows steady in its end colour",
                           this);
    }
    currentColor = endColor;
  }
  // On an inactive object the routine is not started, so nothing is painted even though isActive
  // is set.
  if (sceneObject()->activeInHierarchy()) StartRoutine(ColourRoutine());
}

void InteractionHighlight::BlinkStep() {
  // Each step reverses direction, so a full cycle takes two steps: at a blinkRate of 0.6, 0.6
  // seconds towards endColor and 0.6 back. The way back leads to the material's own colour in
  // asset mode and to startColor on a shell.
  marchToHighlight = !marchToHighlight;
  engine::TweenSpec<engine::Color> spec;
  // Starting from the present colour rather than a fixed end avoids a jump when the previous tween
  // has not quite finished.
  spec.from = currentColor;
  spec.to = marchToHighlight ? endColor : (assetHighlight ? originalColor : startColor);
  spec.duration = blinkRate;
  spec.unscaledTime = true;
  spec.ease = engine::Tween::ToEase(tweenType);
  spec.onUpdate =
      engine::Delegate<engine::Color>(this, [this](engine::Color c) { currentColor = c; });
  spec.owner = this;
  tweenID = engine::TweenManager::Instance().Start(std::move(spec));
}

engine::Routine InteractionHighlight::ColourRoutine() {
  // Transparent during the delay; the sprite keeps its colour until the blink starts.
  Paint(engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, false);
  co_await engine::Wait::SecondsRealtime(delay);
  Paint(assetHighlight ? originalColor : startColor);
  while (isActive) {
    co_await engine::Wait::EndOfFrame();
    // The blink may have ended during the wait; checking again keeps a last currentColor from
    // being painted.
    if (!isActive) break;
    // The blink animates on its own while the learner does nothing: a still window draws
    // it at its ambient rate, not every frame.
    engine::detail::AsAmbientChange([this] { Paint(currentColor); });
  }
  // In asset mode this gives the material back the colour it had before the first blink.
  Paint(originalColor);
}

void InteractionHighlight::Paint(const engine::Color& colour, bool withSprite) {
  if (withSprite && spriteRender) spriteRender->color = colour;
  if (!meshRenderer) return;
  if (engine::Material* material = meshRenderer->material()) material->color(colour);
}

void InteractionHighlight::EndBlink() {
  // Makes a second call harmless, so callers need not know whether a blink is running.
  if (!isActive) return;
  isActive = false;
  currentColor = startColor;
  // A steady highlight never scheduled a step, so it has no tween to end.
  if (blink_ && IsInvoking(blink_)) {
    engine::TweenManager::Instance().End(tweenID, false);
    CancelInvoke(blink_);
  }
  tweenID = -1;
  // The shell is hidden, not destroyed, and BeginBlink shows it again. In asset mode the renderer
  // is the object's own and has to stay visible.
  if (!assetHighlight && meshRenderer) meshRenderer->sceneObject()->SetActive(false);
}

void InteractionHighlight::SetToDefault() {
  startColor = {0.0f, 0.0f, 0.0f, 0.0f};
  endColor = {0.75f, 0.0f, 0.0f, 0.9f};
  blinkRate = 0.6f;
  tweenType = engine::Tween::TweenType::EaseInSept;
  primitiveType = engine::PrimitiveType::Cube;
  scale = {1.0f, 1.0f, 1.0f};
  orientation = {};
  offset = {};
  showGizmo = true;
}

// The cube set by the defaults is provisional: MakeShell replaces it with the shape that suits the
// collider's type.
void InteractionHighlight::SetToDefaultColliderMimic(engine::Collider* collider) {
  SetToDefault();
  colliderToMimic = collider;
  matchCollider = true;
}

// Registers only what is not there yet, so every MakeShell can call it.
void InteractionHighlight::RegisterAssets() {
  if (!engine::Shader::Exists(kShellShader)) {
    engine::Shader::Register(
        {kShellShader,
         3000,
         {{"_Color", engine::ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}},
          {"_MainTex", engine::ShaderPropertyType::Texture, {}}}});
  }
  if (!engine::Resources::HasTemplate(kArrowTemplate)) {
    // An arrow whose first child draws its sprite.
    engine::Resources::RegisterTemplate(kArrowTemplate, [](engine::SceneObject& root) {
      // The sprite sits on a child because MakeShell looks for it under the arrow's first child.
      engine::SceneObject* arrow = engine::SceneObject::Create("Arrow", root.transform());
      auto* sprite = arrow->AddComponent<engine::SpriteRenderer>();
      sprite->sharedMaterial(engine::Material::Create(kShellShader));
    });
  }
}

void InteractionHighlight::MakeShell() {
  RegisterAssets();
  if (matchCollider) {
    if (!colliderToMimic) colliderToMimic = GetComponent<engine::Collider>();
    if (!colliderToMimic) {
      // With no collider to copy, clearing the flag sends the shell down the branch that uses the
      // configured orientation, offset and scale, and keeps FitToCollider from being called on
      // null.
      matchCollider = false;
    } else if (dynamic_cast<engine::SphereCollider*>(colliderToMimic.get()) != nullptr) {
      primitiveType = engine::PrimitiveType::Sphere;
    } else if (dynamic_cast<engine::CapsuleCollider*>(colliderToMimic.get()) != nullptr) {
      primitiveType = engine::PrimitiveType::Capsule;
    } else {
      primitiveType = engine::PrimitiveType::Cube;
    }
  }
  engine::Transform* own = transform();
  if (useArrowPointer) {
    engine::SceneObject* original = engine::Resources::LoadTemplate(kArrowTemplate);
    if (original == nullptr) return;
    engine::SceneObject* arrow = engine::Instantiate(original, own);
    engine::Transform* at = arrow->transform();
    at->localScale(scale);
    at->localRotation(engine::Quaternion::identity);
    at->Rotate(orientation);
    at->localPosition(offset);
    // Posed as a child first, then detached with its world pose kept, the arrow starts at the
    // right place but no longer follows this object.
    at->SetParent(nullptr, true);
    engine::Vector3 s = at->localScale();
    // Evens out the arrow's thickness once the parent's scale has been folded in: a scale of (1,
    // 5, 3) becomes (2, 5, 2), with the length along y untouched.
    const float across = (s.x + s.z) / 2.0f;
    at->localScale({across, s.y, across});
    if (at->childCount() > 0)
      spriteRender = at->GetChild(0)->GetComponentInChildren<engine::SpriteRenderer>(true);
    PrepareRenderer(arrow->GetComponentInChildren<engine::Renderer>(true), false);
    return;
  }
  engine::SceneObject* shell = engine::CreatePrimitive(primitiveType);
  // Only the primitive shell is stored as target; in arrow and asset mode it is not set here, and
  // AdjustScale does nothing without it.
  target = shell;
  engine::Transform* st = shell->transform();
  st->SetParent(own, true);
  shell->layer(sceneObject()->layer());
  st->localScale({1.0f, 1.0f, 1.0f});
  st->localRotation(engine::Quaternion::identity);
  st->Rotate(orientation);
  st->Translate(offset, engine::Space::Self);
  // A disabled collider takes no ray hits or contacts, so the shell cannot get in the way of the
  // object it surrounds.
  if (auto* collider = shell->GetComponent<engine::Collider>()) collider->enabled(false);
  PrepareRenderer(shell->GetComponent<engine::Renderer>(), true);
  // Either branch sets position, rotation and scale anew, so a shell fitted to a collider keeps
  // nothing of orientation and offset.
  if (matchCollider) {
    FitToCollider(*colliderToMimic);
  } else {
    st->localEulerAngles(orientation);
    st->localPosition(offset);
    st->localScale(scale);
  }
}

void InteractionHighlight::PrepareRenderer(engine::Renderer* renderer, bool isPrimitive) {
  meshRenderer = renderer != nullptr ? renderer : GetComponent<engine::Renderer>();
  if (!meshRenderer) return;
  engine::Material* material = nullptr;
  if (isPrimitive) {
    meshRenderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    meshRenderer->receiveShadows = false;
    material = engine::Material::Create(kShellShader);
  } else if (engine::Material* current = meshRenderer->sharedMaterial()) {
    // Colouring a copy leaves other renderers that share the original material unchanged.
    material = engine::Material::Copy(*current);
  } else {
    material = engine::Material::Create(kShellShader);
  }
  meshRenderer->sharedMaterial(material);
  if (spriteRender) spriteRender->color = startColor;
  material->color(startColor);
}

void InteractionHighlight::FitToCollider(engine::Collider& collider) {
  engine::Transform* st = target->transform();
  const engine::Bounds world = collider.bounds();
  st->position(world.center);
  st->rotation(collider.transform()->rotation());
  if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
    // Indexed by the capsule's direction: 0 turns the upright shell onto x, 1 leaves it along y, 2
    // turns it onto z. A value out of range is treated as y.
    const engine::Vector3 byAxis[3] = {{0.0f, 0.0f, 90.0f}, {}, {90.0f, 0.0f, 0.0f}};
    st->localEulerAngles(
        byAxis[capsule->direction >= 0 && capsule->direction < 3 ? capsule->direction.get() : 1]);
    st->localPosition(capsule->center);
    // A radius of 0.3 and a height of 1.8 give a scale of (0.6, 0.9, 0.6).
    st->localScale({2.0f * capsule->radius, capsule->height / 2.0f, 2.0f * capsule->radius});
  } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider)) {
    st->localScale({sphere->radius, sphere->radius, sphere->radius});
  } else {
    st->localScale(world.extents);
  }
  // The fitted size replaces the configured scale.
  scale = st->localScale();
}

void InteractionHighlight::AdjustScale(float newScale) {
  if (!target) return;
  const float size = ShellSize(newScale);
  target->transform()->localScale({size, size, size});
}

void InteractionHighlight::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(meshRenderer);
  remap(spriteRender);
  remap(colliderToMimic);
  remap(target);
}

// Blends from minSize at 0 to maxSize at 1, where exactly 1 also adds maxSizeAdditional. Dividing
// by this object's own x scale cancels what the child shell inherits: sizes 1 to 3 at 0.5 give 2,
// and under a scale of 2 the result is 1.
float InteractionHighlight::ShellSize(float f) const {
  const float size = minSize + (maxSize - minSize) * f + (f == 1.0f ? maxSizeAdditional : 0.0f);
  return size / transform()->localScale().x;
}

}  // namespace Quorvanta::InteractionSystem
