/*
 * Makes an object glow by drawing a copy of it, stripped to its drawing components, with glow
 * materials. Start first splits meshes so that each submesh has its own renderer; lightOn creates
 * or shows the copy and fits new materials, and LateUpdate writes strength, opacity and colour
 * into them when they change. A wire takes another path: its copy stays beside it as a hull whose
 * control points follow the wire's. The glow and label modes decide separately what the pointer or
 * a call switches on.
 */
#include "interaction/ShaderGlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/immediate/ImmediateGui.h"
#include "interaction/EffectShaders.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta::InteractionSystem {

namespace {

// While flashing, the strength multiplier swings between these two values in place of
// glowIntensity.
constexpr float kFlashHigh = 2.0f;
constexpr float kFlashLow = 0.5f;

// The first transform named `name` in the hierarchy under `root` (itself excluded).
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name) {
  for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
    if (t != root && t->sceneObject()->name() == name) return t;
  return nullptr;
}

// Renderers of the object and its active descendants.
std::vector<engine::Renderer*> RenderersUnder(const engine::SceneObject& object) {
  return object.GetComponentsInChildren<engine::Renderer>(false);
}

// Whether some renderer under the object has a shape: a mesh renderer counts once its
// filter holds a mesh (objects dressed from a bundle get theirs after the scene loads).
bool HasShape(const engine::SceneObject& object) {
  for (engine::Renderer* renderer : RenderersUnder(object)) {
    if (!dynamic_cast<engine::MeshRenderer*>(renderer)) return true;
    const auto* filter = renderer->sceneObject()->GetComponent<engine::MeshFilter>();
    if (filter != nullptr && filter->sharedMesh() != nullptr) return true;
  }
  return false;
}

}  // namespace

// Blends linearly from clipGlow at clipDistance to maxGlow at maxDistance and holds the end values
// beyond them. With distances 10 and 20, glows 1 and 0.2 and multiplier 2, a distance of 15 gives
// a base of 0.6 and a strength of 1.2.
float ShaderGlow::Strength(float distance, float clipDistance, float maxDistance, float clipGlow,
                           float maxGlow, float multiplier) {
  // The two distances may be given in either order, but clamp needs the lower one first.
  const float low = std::min(clipDistance, maxDistance);
  const float high = std::max(clipDistance, maxDistance);
  const float d = std::isfinite(distance) ? std::clamp(distance, low, high) : clipDistance;
  const float range = maxDistance - clipDistance;
  float base = clipGlow;
  // Equal distances would divide by zero, so the base then stays at clipGlow.
  if (range != 0.0f && std::isfinite(range))
    base = clipGlow + (d - clipDistance) * (maxGlow - clipGlow) / range;
  const float strength = base * multiplier;
  // A NaN would also compare unequal to lastGlow in every frame and be written again each time.
  return std::isfinite(strength) ? strength : 0.0f;
}

// Gives each axis the ratio of the smallest size to its own, so a size of (2, 4, 8) yields (1,
// 0.5, 0.25) with w at 1. Zero or non-finite axes keep 1 and are not considered for the smallest.
engine::Vector4 ShaderGlow::ScaleCorrection(const engine::Vector3& size) {
  float smallest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float axis = std::abs(size[i]);
    if (axis > 0.0f && std::isfinite(axis)) smallest = std::min(smallest, axis);
  }
  engine::Vector4 result(1, 1, 1, 1);
  if (!std::isfinite(smallest)) return result;
  float* out[3] = {&result.x, &result.y, &result.z};
  for (int i = 0; i < 3; ++i) {
    const float axis = std::abs(size[i]);
    if (axis > 0.0f && std::isfinite(axis)) *out[i] = smallest / axis;
  }
  return result;
}

// Replaces a mesh of several submeshes by one child per submesh, each with its own mesh and
// renderer. Objects with no mesh or a single submesh are left alone.
void ShaderGlow::SplitBySubmesh(engine::SceneObject& object) {
  auto* filter = object.GetComponent<engine::MeshFilter>();
  engine::Mesh* source = filter ? filter->sharedMesh() : nullptr;
  if (!source || source->subMeshCount() < 2) return;
  auto* renderer = object.GetComponent<engine::Renderer>();
  const auto materials =
      renderer ? renderer->sharedMaterials() : std::vector<engine::Ref<engine::Material>>{};
  for (int i = 0; i < source->subMeshCount(); ++i) {
    engine::SceneObject* son = engine::SceneObject::Create("Son_" + std::to_string(i));
    engine::Transform* t = son->transform();
    t->SetParent(object.transform(), false);
    t->localPosition(engine::Vector3::zero);
    t->localRotation(engine::Quaternion::identity);
    t->localScale(engine::Vector3::one);
    engine::Mesh* mesh = engine::Mesh::Create(source->name());
    // Every child gets the full vertex arrays, so the triangle indices of its submesh stay valid
    // without renumbering.
    mesh->vertices(source->vertices());
    for (int channel = 0; channel < 4; ++channel)
      mesh->SetUVs(channel, source->GetUVs(channel));
    mesh->colors(source->colors());
    mesh->normals(source->normals());
    mesh->SetTriangles(source->GetTriangles(i), 0);
    son->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
    auto* sonRenderer = son->AddComponent<engine::MeshRenderer>();
    // A submesh beyond the end of the material list keeps whatever the new renderer starts with.
    if (static_cast<size_t>(i) < materials.size())
      sonRenderer->sharedMaterials(
          std::vector<engine::Ref<engine::Material>>{materials[static_cast<size_t>(i)]});
  }
  if (renderer) {
    // The parent stops drawing, since its children now show the same triangles. The material list
    // was copied earlier, so emptying it here does not affect them.
    renderer->sharedMaterials(std::vector<engine::Ref<engine::Material>>{});
    renderer->enabled(false);
  }
  filter->sharedMesh(nullptr);
}

void ShaderGlow::Awake() {
  // Registration comes before the lookups by name that follow.
  RegisterEffectShaders();
  highightShaderVisible = engine::Shader::Find(kVisibleShader);
  highightShaderHidden = engine::Shader::Find(kHiddenShader);
}

void ShaderGlow::OnEnable() {
  // The connection is kept so that OnDisable can take the drawer out again.
  labelPass_.connection =
      engine::ImmediateGui::AddDrawer(engine::Delegate<>(this, [this] { DrawLabel(); }));
}

void ShaderGlow::MakeWireMaterial() {
  engine::Material* material = engine::Material::Create("Standard");
  material->name("testShader");
  material->SetFloat("_Mode", 2.0f);
  material->SetColor("_Color", glowColor);
  material->EnableKeyword("_EMISSION");
  material->SetFloat("_EmissionScaleUI", 1000.0f);
  material->SetColor("_EmissionColor", glowColor);
  wireMat = material;
}

void ShaderGlow::Start() {
  if (sceneObject()->GetComponent<InteractionSystem::IWireMesh>()) {
    // Set before getRenderers is called: it returns nothing for a wire, so a wire's mesh is not
    // split.
    isWire = true;
    MakeWireMaterial();
  }
  // The list is complete before the first split, so the children made by the loop are not visited
  // themselves.
  for (engine::Renderer* renderer : getRenderers())
    SplitBySubmesh(*renderer->sceneObject());
  lastColor = glowColor;
}

void ShaderGlow::OnPointerEnter(engine::PointerEventData& eventData) {
  (void)eventData;
  PointerEnters();
}

void ShaderGlow::OnPointerExit(engine::PointerEventData& eventData) {
  (void)eventData;
  PointerLeaves();
}

void ShaderGlow::PointerEnters() {
  if (!isActiveAndEnabled()) return;
  // Label and glow have separate modes, so a label can follow the pointer while the glow is
  // switched by calls.
  if (!labelToDisplay.empty() && labelMode == GlowLabelMode::onMouseEnter) showLabel = true;
  if (!highlighted && glowMode == GlowMode::onMouseEnter) lightOn();
}

void ShaderGlow::PointerLeaves() {
  // Unlike entering, leaving is handled even when the component is disabled, so a glow lit by the
  // pointer can still be put out.
  if (labelMode == GlowLabelMode::onMouseEnter) showLabel = false;
  if (highlighted && glowMode == GlowMode::onMouseEnter) lightOff();
}

// Gives the renderers that carry the glow: those of the copy once it exists, and before that those
// of the object, which Start needs for splitting. Inactive objects are left out, so a hidden copy
// must be shown first.
std::vector<engine::Renderer*> ShaderGlow::getRenderers() const {
  if (isWire) return {};
  if (engine::SceneObject* copy = wireChild.get()) return RenderersUnder(*copy);
  return RenderersUnder(*sceneObject());
}

// Instantiating the object duplicates this component as well; stripping the copy removes it, so
// the copy does not start a glow of its own. A wire's copy stays a sibling, while others become a
// child with an identity local pose, which lays them exactly over the object and moves them with
// it.
void ShaderGlow::MakeChildCopy() {
  engine::Transform* own = transform();
  engine::SceneObject* copy =
      engine::Instantiate(sceneObject(), own->position(), own->rotation(), own->parent());
  if (!copy) return;
  // The copy keeps only what draws it.
  for (engine::Transform* t : copy->GetComponentsInChildren<engine::Transform>(true)) {
    // Held by value, so destroying components does not disturb the list being walked.
    const auto components = t->sceneObject()->components();
    for (engine::Component* c : components) {
      if (dynamic_cast<engine::Transform*>(c) || dynamic_cast<engine::Renderer*>(c) ||
          dynamic_cast<engine::MeshFilter*>(c) || dynamic_cast<InteractionSystem::IWireMesh*>(c))
        continue;
      engine::Object::DestroyImmediate(c);
    }
  }
  wireChild = copy;
  if (isWire) {
    MakeWireHull(*copy);
    return;
  }
  engine::Transform* t = copy->transform();
  t->SetParent(own, false);
  t->localPosition(engine::Vector3::zero);
  t->localRotation(engine::Quaternion::identity);
  t->localScale(engine::Vector3::one);
}

// Needs a wire mesh on both the object and its copy, and leaves the copy undressed otherwise.
void ShaderGlow::MakeWireHull(engine::SceneObject& copy) {
  auto* wire = sceneObject()->GetComponent<InteractionSystem::IWireMesh>();
  auto* hull = copy.GetComponent<InteractionSystem::IWireMesh>();
  if (!wire || !hull) return;
  wireM = hull;
  // The copy came with the wire's references to its mesh and colliders: it draws into a
  // mesh of its own and keeps no colliders, so the wire itself is left untouched.
  hull->DetachCopy();
  // The copy stays beside the wire; its control points of the same names snap to the
  // wire's in every late step.
  followers_.clear();
  for (const auto& point : wire->ControlPoints()) {
    engine::Transform* source = point.get();
    if (!source) continue;
    // Points are paired by object name; one without a counterpart in the copy gets no follower.
    engine::Transform* mine = FindDescendant(copy.transform(), source->sceneObject()->name());
    if (!mine) continue;
    auto* follower = mine->sceneObject()->AddComponent<UI::LateParentTo>();
    follower->target = source;
    followers_.emplace_back(follower);
  }
  // Destroying an earlier copy took the material with it.
  if (!wireMat) MakeWireMaterial();
  hull->DressHull(glowColor, wireMat.get(), wire->Radius() * kWireRadiusFactor);
  if (auto* renderer = copy.GetComponent<engine::MeshRenderer>())
    renderer->sharedMaterial(wireMat.get());
  // Puts the hull on the wire at once instead of waiting for the next late step.
  FollowWire();
}

// The control points move first, so the hull is updated from this frame's positions. The followers
// are stepped by hand here to fix that order.
void ShaderGlow::FollowWire() {
  for (const auto& follower : followers_)
    if (UI::LateParentTo* f = follower.get()) f->LateUpdate();
  if (InteractionSystem::IWireMesh* hull = wireM.get()) hull->RunUpdate();
}

void ShaderGlow::lightOn() {
  // A copy made before the object has a shape would stay empty for good: the glow waits
  // (an always-on glow tries again in the next late step).
  if (!wireChild && !isWire && !HasShape(*sceneObject())) return;
  if (!labelToDisplay.empty() && labelMode == GlowLabelMode::whenGlowIsOn) showLabel = true;
  if (!wireChild) MakeChildCopy();
  // Shown before getRenderers is asked, because that skips inactive objects.
  if (engine::SceneObject* copy = wireChild.get()) copy->SetActive(true);
  for (engine::Renderer* renderer : getRenderers()) {
    if (!renderer->enabled()) continue;
    // Each renderer gets its own material, since the scale correction depends on its bounds.
    engine::Material* material = engine::Material::Create(noOcclusion ? highightShaderVisible.get()
                                                                      : highightShaderHidden.get());
    material->SetColor("_GlowColor", glowColor);
    const engine::Vector4 trick =
        scaleGlow ? ScaleCorrection(renderer->bounds().size()) : engine::Vector4(1, 1, 1, 1);
    material->SetVector("_ScaleTrick", trick);
    // The one material fills every slot, so the slot count stays the same.
    const size_t slots = renderer->sharedMaterials().size();
    renderer->sharedMaterials(std::vector<engine::Ref<engine::Material>>(slots, material));
  }
  highlighted = true;
}

void ShaderGlow::lightOff() {
  if (labelMode == GlowLabelMode::whenGlowIsOn) showLabel = false;
  // The copy is hidden rather than destroyed, and the next lightOn reuses it.
  if (engine::SceneObject* copy = wireChild.get()) copy->SetActive(false);
  // lightOn makes new materials, so the remembered strength is cleared to have LateUpdate write a
  // non-zero one again.
  lastGlow = 0.0f;
  highlighted = false;
}

// Changes settings only: a lit glow stays lit, and its mode no longer reacts to the pointer. Label
// text and distances are kept.
void ShaderGlow::SetToDefault() {
  glowMode = GlowMode::userCallFunctions;
  glowIntensity = 2.0f;
  glowOpacity = 1.0f;
  flashing = false;
  noOcclusion = false;
  scaleGlow = false;
  outlined = true;
  glowColor = engine::Color(1.0f, 0.518f, 0.0f, 1.0f);
  outlineColor = engine::Color(0, 0, 0, 1);
}

// For a wire the renderer list is empty, so nothing is written.
void ShaderGlow::WriteFloat(const char* name, float value) const {
  for (engine::Renderer* renderer : getRenderers()) {
    if (!renderer->enabled()) continue;
    for (const auto& material : renderer->sharedMaterials())
      if (material) material->SetFloat(name, value);
  }
}

void ShaderGlow::LateUpdate() {
  // An always-on glow is retried here each frame until lightOn succeeds, and relit after a
  // lightOff.
  if (glowMode == GlowMode::alwaysOn && !highlighted) lightOn();
  if (!highlighted) {
    if (isWire)
      if (engine::SceneObject* copy = wireChild.get()) copy->SetActive(false);
    return;
  }
  // Done before the camera test, so the hull keeps up with its wire even without a main camera.
  if (isWire) FollowWire();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float distance =
      engine::Vector3::Distance(transform()->position(), camera->transform()->position());
  if (flashing) {
    // The position moves by flashSpeed per second and turns round at either limit: at speed 3 the
    // way from 0.5 to 2 takes half a second. Setting it to the limit keeps a long frame from
    // overshooting.
    flashPosition += (flashDirectionUp ? 1.0f : -1.0f) * flashSpeed * engine::Time::deltaTime();
    if (flashPosition > kFlashHigh) {
      flashPosition = kFlashHigh;
      flashDirectionUp = false;
    } else if (flashPosition < kFlashLow) {
      flashPosition = kFlashLow;
      flashDirectionUp = true;
    }
  }
  const float multiplier = flashing ? flashPosition : glowIntensity;
  const float strength =
      Strength(distance, clipDistance, maxDistance, clipGlow, maxGlow, multiplier);
  // A steady glow costs no material writes.
  if (strength != lastGlow) {
    WriteFloat("_Outline", strength);
    lastGlow = strength;
  }
  if (glowOpacity != lastOpacity) {
    WriteFloat("_Opacity", glowOpacity);
    lastOpacity = glowOpacity;
  }
  if (!(glowColor == lastColor)) {
    for (engine::Renderer* renderer : getRenderers()) {
      if (!renderer->enabled()) continue;
      for (const auto& material : renderer->sharedMaterials())
        if (material) material->SetColor("_GlowColor", glowColor);
    }
    lastColor = glowColor;
  }
}

void ShaderGlow::OnDisable() {
  labelPass_.connection.Disconnect();
  // A wire's hull is not a child of the wire and would stay visible without it, so it is destroyed
  // along with its followers' list. Other copies are children and are kept.
  if (isWire && wireChild) {
    engine::Object::Destroy(wireChild.get());
    wireChild = nullptr;
    wireM = nullptr;
    followers_.clear();
  }
}

void ShaderGlow::DrawLabel() {
  if (!showLabel || labelToDisplay.empty()) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float height = static_cast<float>(engine::Screen::height());
  engine::Vector2 corner;
  if (labelMode == GlowLabelMode::onMouseEnter) {
    // The pointer counts from the bottom of the screen, the interface from the top.
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // On a screen 1080 high, a pointer at y 300 puts the top of the box at 1080 - 300 - 20 = 760.
    corner = {pointer.x - 149.0f, height - pointer.y - 20.0f};
  } else {
    const auto* renderer = GetComponent<engine::Renderer>();
    // The label is placed from the middle of the object's own renderer, or from its position when
    // it has none.
    const engine::Vector3 centre = renderer ? renderer->bounds().center : transform()->position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    corner = {screen.x - 150.0f, height - screen.y};
  }
  const engine::Rect box(corner.x, corner.y, kLabelWidth, kLabelHeight);
  if (outlined) {
    // Four copies shifted by one unit form the outline; they are drawn first so that the label
    // lies on top.
    const engine::Vector2 shifts[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const engine::Vector2& s : shifts)
      engine::ImmediateGui::Label(engine::Rect(box.x + s.x, box.y + s.y, box.width, box.height),
                                  labelToDisplay, outlineColor);
  }
  engine::ImmediateGui::Label(box, labelToDisplay, labelColor);
}

// The registered names are separate from the C++ ones, as with GlowMode and allowedModes, so a
// rename in C++ should leave the strings alone. Run state such as highlighted or lastGlow is not
// registered.
QV_REGISTER_TYPES(ShaderGlow) {
  engine::RegisterEnum<GlowMode>("Quorvanta.InteractionSystem.allowedModes", kSystemModule,
                                 registry)
      .Value("onMouseEnter", GlowMode::onMouseEnter)
      .Value("alwaysOn", GlowMode::alwaysOn)
      .Value("userCallFunctions", GlowMode::userCallFunctions);
  engine::RegisterEnum<GlowLabelMode>("Quorvanta.InteractionSystem.labelModes", kSystemModule,
                                      registry)
      .Value("onMouseEnter", GlowLabelMode::onMouseEnter)
      .Value("whenGlowIsOn", GlowLabelMode::whenGlowIsOn)
      .Value("none", GlowLabelMode::none);
  engine::RegisterClass<ShaderGlow>("Quorvanta.InteractionSystem.shaderGlow", kSystemModule,
                                    registry)
      .Base<engine::Behaviour>()
      .Field("glowMode", &ShaderGlow::glowMode)
      .Field("flashing", &ShaderGlow::flashing)
      .Field("flashSpeed", &ShaderGlow::flashSpeed)
      .Field("noOcclusion", &ShaderGlow::noOcclusion)
      .Field("scaleGlow", &ShaderGlow::scaleGlow)
      .Field("glowIntensity", &ShaderGlow::glowIntensity)
      .Field("glowOpacity", &ShaderGlow::glowOpacity)
      .Field("glowColor", &ShaderGlow::glowColor)
      .Field("labelToDisplay", &ShaderGlow::labelToDisplay)
      .Field("labelMode", &ShaderGlow::labelMode)
      .Field("labelColor", &ShaderGlow::labelColor)
      .Field("outlined", &ShaderGlow::outlined)
      .Field("outlineColor", &ShaderGlow::outlineColor)
      .Field("fontSize", &ShaderGlow::fontSize)
      .Field("clipGlow", &ShaderGlow::clipGlow)
      .Field("maxGlow", &ShaderGlow::maxGlow)
      .Field("clipDistance", &ShaderGlow::clipDistance)
      .Field("maxDistance", &ShaderGlow::maxDistance)
      .Method("lightOn", &ShaderGlow::lightOn)
      .Method("lightOff", &ShaderGlow::lightOff)
      .Method("OtherPointerEnter", &ShaderGlow::OtherPointerEnter)
      .Method("OtherPointerExit", &ShaderGlow::OtherPointerExit)
      .Method("SetToDefault", &ShaderGlow::SetToDefault);
}

}  // namespace Quorvanta::InteractionSystem
