/*
 * Manages a renderer's material slots and answers where it is and whether a camera can see it.
 * Slots hold shared materials until materials() swaps in private copies, with ownCopy_ marking
 * which slots were swapped. Visibility tests the corners of the world bounds against each camera's
 * clip planes.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"

namespace engine {

// The flags start false even where the source held its own copies: both renderers now point at
// those materials, so the new one must copy them again before changing them.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder),
      sortingLayerID(other.sortingLayerID),
      sharedMaterials_(other.sharedMaterials_),
      ownCopy_(other.sharedMaterials_.size(), false) {}

void Renderer::sharedMaterials(std::vector<Ref<Material>> value) {
  sharedMaterials_ = std::move(value);
  // ownCopy_ must stay as long as the material list, since materials() indexes both together.
  ownCopy_.assign(sharedMaterials_.size(), false);
}

void Renderer::sharedMaterials(const std::vector<Material*>& value) {
  std::vector<Ref<Material>> refs;
  refs.reserve(value.size());
  for (Material* m : value)
    refs.emplace_back(m);
  sharedMaterials(std::move(refs));
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front().get();
}

void Renderer::sharedMaterial(Material* value) {
  if (sharedMaterials_.empty()) {
    sharedMaterials_.emplace_back(value);
    ownCopy_.push_back(false);
  } else {
    sharedMaterials_.front() = Ref<Material>(value);
    ownCopy_.front() = false;
  }
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(sharedMaterials_.size());
  for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
    Material* m = sharedMaterials_[i].get();
    // Empty slots stay null, and a slot already copied is returned as is, so repeated calls give
    // the same materials.
    if (m != nullptr && !ownCopy_[i]) {
      Material* copy = Material::Copy(*m);
      copy->name(m->name() + " (Instance)");
      sharedMaterials_[i] = Ref<Material>(copy);
      ownCopy_[i] = true;
      m = copy;
    }
    out.push_back(m);
  }
  return out;
}

Material* Renderer::material() {
  if (sharedMaterials_.empty()) return nullptr;
  // Copies the materials of every slot, not just the first.
  return materials().front();
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const Transform* t = transform();
  if (t == nullptr) return local;
  const Matrix4x4 m = t->localToWorldMatrix();
  const Vector3 lo = local.min(), hi = local.max();
  Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero);
  // Each bit of i picks the low or high side of one axis: 5 is binary 101, giving high x, low y,
  // high z. All corners are needed because rotation can make any of them the extreme.
  for (int i = 1; i < 8; ++i) {
    const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    world.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return world;
}

}  // namespace engine

namespace engine {

bool Renderer::isVisibleToAnyCamera() const {
  if (!isVisible()) return false;
  const Bounds box = bounds();
  const Vector3 lo = box.min();
  const Vector3 hi = box.max();
  // The mask keeps the shift within 0 to 31.
  const int32_t layerBit = 1 << (sceneObject()->layer() & 31);
  for (Camera* camera : Camera::allCameras()) {
    if (camera == nullptr || !camera->isActiveAndEnabled() || (camera->cullingMask & layerBit) == 0)
      continue;
    const Matrix4x4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    // Outside when all eight corners lie beyond one clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
      const Vector4 p = clip * Vector4((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                       (corner & 4) ? hi.z : lo.z, 1.0f);
      // Each comparison adds 0 or 1, so a count of 8 means the whole box is beyond that plane.
      // Testing against w avoids a perspective divide.
      outside[0] += p.x < -p.w;
      outside[1] += p.x > p.w;
      outside[2] += p.y < -p.w;
      outside[3] += p.y > p.w;
      outside[4] += p.z < -p.w;
      outside[5] += p.z > p.w;
    }
    // A box that is not wholly beyond any single plane counts as visible, and the first such
    // camera settles the answer.
    if (std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; }))
      return true;
  }
  return false;
}

}  // namespace engine
