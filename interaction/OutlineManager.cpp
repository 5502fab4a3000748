/*
 * Draws two kinds of emphasis over scene meshes. The manager keeps one highlight slot per pointer
 * device: AddDevice hands out its index, AddSelectionHighlight gives it a target, Update fades and
 * pulses its material, and LateUpdate draws the target's renderers with it. Outline2 works apart
 * from the slots: Start collects the meshes of its object, and its LateUpdate draws them with
 * three shared materials. OutlineBake prepares a smoothed mesh copy that Outline2 prefers to the
 * shared mesh. Slots and materials live in per-world state, and only the manager registered as the
 * instance draws highlights.
 */
#include "interaction/OutlineManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/AmbientPicture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "interaction/IInteractable.h"

namespace Quorvanta::InteractionSystem {

namespace {

// State shared by the manager's static methods and the Outline2 components of one world. A device
// id is an index into highlights; the methods here append entries and never remove them, so ids
// keep their meaning.
struct Slots {
  float alphaSpeed = 0.5f;
  engine::Ref<OutlineManager> instance;
  engine::Ref<engine::Camera> mainCamera;
  bool selectionSetUp = false;
  std::map<std::string, engine::Ref<engine::Material>, std::less<>> materials;
  engine::Color fill{0.270989f, 0.3854066f, 0.548f, 0.4509804f};
  std::vector<DeviceTouchHighlight> highlights;
};
engine::PerWorld<Slots> slots;

// The overlay fill and the outline passes: transparent shaders coloured by "_Color".
struct OutlineAssets {
  OutlineAssets() {
    const auto colored = [](const char* name, int32_t queue) {
      engine::ShaderDefinition definition;
      definition.name = name;
      definition.renderQueue = queue;
      definition.properties.push_back(
          {"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1, 1, 1, 1)});
      return definition;
    };
    engine::Shader::Register(colored(OutlineManager::kOverlayShader, 3000));
    engine::Shader::Register(colored("Hidden/OutlineMask", 3100));
    engine::Shader::Register(colored("Hidden/OutlineFill", 3110));
    engine::Resources::RegisterTemplate(OutlineManager::kTemplate, [](engine::SceneObject& root) {
      root.AddComponent<OutlineManager>();
    });
  }
};
const OutlineAssets outlineAssets;

// Every submesh of `mesh` with `material` at `matrix`.
void DrawSubmeshes(engine::Mesh* mesh, const engine::Matrix4x4& matrix, engine::Material* material,
                   int layer, engine::Camera* camera) {
  if (mesh == nullptr) return;
  for (int k = 0; k < mesh->subMeshCount(); ++k)
    engine::Graphics::DrawMesh(mesh, matrix, material, layer, camera, k);
}

// Gives null for an id out of range, which the callers take as nothing to do. The pointer leads
// into the vector, so it must not be kept across AddDevice, whose push_back may move the slots.
DeviceTouchHighlight* Slot(int32_t device) {
  if (device < 0 || device >= static_cast<int32_t>(slots->highlights.size())) return nullptr;
  return &slots->highlights[static_cast<size_t>(device)];
}

void Paint(DeviceTouchHighlight& slot, float alpha) {
  const engine::Color& fill = slots->fill;
  if (slot.material) slot.material->color(engine::Color(fill.r, fill.g, fill.b, alpha));
}

}  // namespace

float& OutlineManager::alphaSpeed() {
  return slots->alphaSpeed;
}

OutlineManager* OutlineManager::instance() {
  return slots->instance.get();
}

engine::Color& OutlineManager::fillColor() {
  return slots->fill;
}

std::vector<DeviceTouchHighlight>& OutlineManager::touchHighlights() {
  return slots->highlights;
}

void OutlineManager::Awake() {
  // The first manager to wake becomes the instance; one that wakes while another holds the place
  // changes neither the instance nor the fill colour.
  if (!slots->instance) slots->instance = this;
  if (slots->instance.get() == this)
    slots->fill = engine::Application::isVR() ? fillColorVR : fillColorSS;
}

void OutlineManager::OnDestroy() {
  if (slots->instance.get() == this) slots->instance = nullptr;
}

void OutlineManager::OnDisable() {
  // The cached camera stays: drawing resumes once that reference is lost.
  if (slots->instance.get() == this) slots->selectionSetUp = false;
}

void OutlineManager::InitializeSelectionOutline() {
  slots->mainCamera = engine::Camera::main();
  slots->selectionSetUp = true;
}

engine::Camera* OutlineManager::mainCamera() {
  return slots->selectionSetUp ? slots->mainCamera.get() : nullptr;
}

void OutlineManager::LateUpdate() {
  if (slots->instance.get() != this || !slots->selectionSetUp) return;
  engine::Camera* camera = slots->mainCamera.get();
  for (const DeviceTouchHighlight& slot : slots->highlights) {
    if (slot.target == nullptr) continue;
    for (engine::Renderer* renderer : slot.target->Highlights()) {
      if (renderer == nullptr || renderer->sceneObject()->isStatic) continue;
      if (auto* filter = renderer->GetComponent<engine::MeshFilter>()) {
        DrawSubmeshes(filter->sharedMesh(), filter->transform()->localToWorldMatrix(),
                      slot.material.get(), 0, camera);
      } else if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
        DrawSubmeshes(skinned->sharedMesh(), skinned->transform()->localToWorldMatrix(),
                      slot.material.get(), 0, camera);
      }
    }
  }
}

int32_t OutlineManager::AddDevice() {
  DeviceTouchHighlight slot;
  // Without the overlay shader the slot keeps no material (nothing is drawn).
  if (engine::Shader* shader = engine::Shader::Find(kOverlayShader)) {
    slot.material = engine::Material::Create(shader);
    Paint(slot, slots->fill.a);
  }
  slots->highlights.push_back(slot);
  return static_cast<int32_t>(slots->highlights.size()) - 1;
}

// Raises the slot's alpha by alphaSpeed per second up to the fill's alpha, then lets the shown
// value pulse. With the initial 0.5 and about 0.451 the rise takes some 0.9 seconds. Without
// showHighlight the alpha holds its value, within the clamp; AddSelectionHighlight is what sets it
// back to 0.
void OutlineManager::Update(bool showHighlight, int32_t device) {
  DeviceTouchHighlight* slot = Slot(device);
  if (slot == nullptr) return;
  const float maxAlpha = slots->fill.a;
  const float prev = slot->alpha;
  float a = showHighlight ? prev + engine::Time::deltaTime() * slots->alphaSpeed : prev;
  a = std::clamp(a, 0.0f, maxAlpha);
  slot->alpha = a;
  float shown = a;
  bool pulsing = false;
  // The previous alpha picks the branch: the first frame past the threshold only notes the time,
  // so the cosine starts near 1 on the next frame and the pulse begins without a jump.
  if (a > maxAlpha - 0.01f) {
    const float now = engine::Time::time();
    if (prev > maxAlpha - 0.01f) {
      // The added term runs between 0 and -0.2, so a full alpha of 0.451 dips to 0.251 and returns
      // about every 1.57 seconds. The stored alpha is not changed by the pulse.
      shown = a + 0.1f * (std::cos(4.0f * (now - slot->pulseTimeStart)) - 1.0f);
      pulsing = true;
    } else {
      slot->pulseTimeStart = now;
    }
  }
  // The material is drawn only over a target: without one its pulse is not painted, so a
  // still window has nothing to redraw. The pulse at full strength goes on while the
  // pointer rests: it counts as an ambient change, which a still window draws seldom.
  if (shown != prev && slot->target != nullptr) {
    if (pulsing)
      engine::detail::AsAmbientChange([&] { Paint(*slot, shown); });
    else
      Paint(*slot, shown);
  }
  slot->shownAlpha = shown;
}

void OutlineManager::AddSelectionHighlight(IInteractable* interaction, int32_t device) {
  DeviceTouchHighlight* slot = Slot(device);
  if (slot == nullptr) return;
  // Setup runs for the first highlight and again when the cached camera reference reads null.
  if (!slots->mainCamera) InitializeSelectionOutline();
  slot->target = interaction;
  slot->pulseTimeStart = engine::Time::time();
  // Each new target fades in from 0; painting at once keeps the strength left by the previous
  // target from being drawn on this one.
  slot->alpha = 0.0f;
  slot->shownAlpha = 0.0f;
  Paint(*slot, 0.0f);
}

void OutlineManager::RemoveSelectionHighlight(IInteractable* /*interaction*/, int32_t device) {
  if (DeviceTouchHighlight* slot = Slot(device)) slot->target = nullptr;
}

bool OutlineManager::SelectionHighlightsContains(const IInteractable* interaction) {
  return std::any_of(
      slots->highlights.begin(), slots->highlights.end(),
      [interaction](const DeviceTouchHighlight& s) { return s.target == interaction; });
}

void OutlineManager::ResetOutlines() {
  for (DeviceTouchHighlight& slot : slots->highlights)
    slot.target = nullptr;
}

// Clears every slot that points at the given interactable, as several devices may share one
// target. LateUpdate dereferences each target that is not null, so this must happen before the
// interactable is gone.
void OutlineManager::Forget(const IInteractable* gone) {
  for (DeviceTouchHighlight& slot : slots->highlights) {
    if (slot.target == gone) slot.target = nullptr;
  }
}

void OutlineManager::AddPGOutline(engine::SceneObject* outlineObj) {
  if (outlineObj == nullptr) return;
  auto* outline = outlineObj->GetComponent<Outline2>();
  if (outline == nullptr) outline = outlineObj->AddComponent<Outline2>();
  if (outline != nullptr) outline->enabled(true);
}

// Disables the component instead of removing it, so AddPGOutline can switch it on again with the
// meshes it has gathered.
void OutlineManager::RemovePGOutline(engine::SceneObject* outlineObj) {
  if (outlineObj == nullptr) return;
  if (auto* outline = outlineObj->GetComponent<Outline2>()) outline->enabled(false);
}

// --- Outline2

std::vector<engine::Vector3> Outline2::SmoothNormals(engine::Mesh& mesh) {
  // Vertices duplicated at hard edges share a position but not a normal; each such group gets one
  // averaged direction. At a cube corner the normals (1,0,0), (0,1,0) and (0,0,1) sum to (1,1,1),
  // which normalises to about 0.577 on each axis.
  const std::vector<engine::Vector3>& vertices = mesh.vertices();
  std::vector<engine::Vector3> result = mesh.normals();
  // Pads a mesh that has fewer normals than vertices, so the indices below stay in range.
  result.resize(vertices.size());
  // Positions match only when all three floats are equal; vertices a hair apart stay in separate
  // groups.
  std::map<std::tuple<float, float, float>, std::vector<size_t>> byPosition;
  for (size_t i = 0; i < vertices.size(); ++i)
    byPosition[{vertices[i].x, vertices[i].y, vertices[i].z}].push_back(i);
  for (const auto& [position, indices] : byPosition) {
    if (indices.size() < 2) continue;
    engine::Vector3 sum;
    for (size_t i : indices)
      sum = sum + result[i];
    const engine::Vector3 smooth = sum.normalized();
    for (size_t i : indices)
      result[i] = smooth;
  }
  // The result goes to UV channel 3, so the mesh's own normals stay as they were.
  mesh.SetUVs3(3, result);
  return result;
}

engine::Material* Outline2::Material(const char* name) {
  // One material per name serves the whole world, made on first use and again if the reference is
  // lost; changing it changes every outline.
  engine::Ref<engine::Material>& kept = slots->materials[name];
  if (!kept) {
    const bool mask = std::string_view(name) == kMaskMaterial;
    kept = engine::Material::Create(mask ? "Hidden/OutlineMask" : "Hidden/OutlineFill");
    kept->name(name);
  }
  return kept.get();
}

void Outline2::LateUpdate() {
  engine::Material* passes[] = {Material(kMaskMaterial), Material(kFillVisibleMaterial),
                                Material(kFillHiddenMaterial)};
  // The two lists are paired by index, so an entry must be added to both.
  const size_t count = std::min(meshes.size(), meshRenderers.size());
  for (size_t i = 0; i < count; ++i) {
    engine::Mesh* mesh = meshes[i].get();
    engine::Renderer* renderer = meshRenderers[i].get();
    if (mesh == nullptr || renderer == nullptr || !renderer->enabled()) continue;
    const int layer = renderer->sceneObject()->layer();
    // Held tools are drawn by the tool camera; without one, by none.
    engine::Camera* camera = layer == 24 ? toolCamera.get() : engine::Camera::main();
    if (layer == 24 && camera == nullptr) continue;
    const engine::Matrix4x4 matrix = renderer->transform()->localToWorldMatrix();
    for (int k = 0; k < mesh->subMeshCount(); ++k) {
      for (engine::Material* pass : passes)
        engine::Graphics::DrawMesh(mesh, matrix, pass, layer, camera, k);
    }
  }
}

// Gathers the meshes once, so children added or activated later are not picked up here. An
// inactive child ends the walk at that point and its whole subtree is left out.
void Outline2::Start() {
  std::vector<engine::Transform*> transforms;
  std::function<void(engine::Transform*)> collect = [&](engine::Transform* t) {
    transforms.push_back(t);
    if (!applyToChildren) return;
    for (int32_t i = 0; i < t->childCount(); ++i) {
      engine::Transform* child = t->GetChild(i);
      if (child->sceneObject()->activeInHierarchy()) collect(child);
    }
  };
  collect(transform());
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
    // If several enabled cameras bear this name, the last one found is kept.
    if (camera->enabled() && camera->sceneObject()->name() == "Tool Camera") toolCamera = camera;
  }
  for (engine::Transform* t : transforms) {
    auto* renderer = t->GetComponent<engine::Renderer>();
    auto* baked = t->GetComponent<OutlineBake>();
    auto* filter = t->GetComponent<engine::MeshFilter>();
    // A baked mesh takes precedence and is not smoothed again, as BakeMesh has already done that.
    if (baked != nullptr && baked->mesh && renderer != nullptr) {
      meshes.emplace_back(baked->mesh.get());
      meshRenderers.emplace_back(renderer);
    } else if (filter != nullptr && renderer != nullptr) {
      // A null mesh is stored too, which keeps both lists in step; LateUpdate passes over it.
      meshes.emplace_back(filter->sharedMesh());
      meshRenderers.emplace_back(renderer);
      // Smoothing writes into the shared mesh itself, so other objects using that mesh carry the
      // new channel too.
      if (filter->sharedMesh() != nullptr) SmoothNormals(*filter->sharedMesh());
    } else if (auto* skinned = t->GetComponent<engine::SkinnedMeshRenderer>()) {
      meshes.emplace_back(skinned->sharedMesh());
      meshRenderers.emplace_back(skinned);
      if (skinned->sharedMesh() != nullptr) SmoothNormals(*skinned->sharedMesh());
    }
  }
}

// --- OutlineBake

void OutlineBake::BakeMesh() {
  auto* filter = GetComponent<engine::MeshFilter>();
  engine::Mesh* source = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (source == nullptr) return;
  // Working on a copy leaves the source's UV channels untouched. Vertices and normals have to be
  // copied before SmoothNormals runs, since it reads both.
  engine::Mesh* copy = engine::Mesh::Create(source->name() + " copy");
  copy->vertices(source->vertices());
  copy->triangles(source->triangles());
  copy->uv(source->uv());
  copy->normals(source->normals());
  copy->colors(source->colors());
  copy->tangents(source->tangents());
  Outline2::SmoothNormals(*copy);
  mesh = copy;
}

}  // namespace Quorvanta::InteractionSystem
