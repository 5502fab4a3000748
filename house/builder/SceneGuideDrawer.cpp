/*
 * Shows guides through pools of scene objects and reports a changed picture only when needed. Each
 * draw call acts twice: it records the guide in drawing_ and sets up the next object of its pool.
 * Begin rewinds the pools, so draw calls belong between it and End, which hides the objects not
 * reached and compares the record with shown_. Objects, materials and surface meshes are kept
 * between steps, so a steady set of guides creates nothing new.
 */
#include "house/builder/SceneGuideDrawer.h"

#include "engine/core/Object.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Primitive.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

// Guide lines are this wide, in world units (metres).
constexpr float kLineWidth = 0.035f;
// A gizmo icon's cube edge.
constexpr float kIconSize = 0.22f;

// The sizes are compared before the loop, which makes b.points[i] valid for each index of `a`.
// Radius and triangles must match exactly, while points are left to Vector3::Equals.
bool Same(const RecordingGuideDrawer::Guide& a, const RecordingGuideDrawer::Guide& b) {
  if (a.kind != b.kind || !(a.colour == b.colour) || a.radius != b.radius ||
      a.points.size() != b.points.size() || a.triangles != b.triangles || a.icon != b.icon)
    return false;
  for (size_t i = 0; i < a.points.size(); ++i) {
    if (!a.points[i].Equals(b.points[i])) return false;
  }
  return true;
}

}  // namespace

SceneGuideDrawer::SceneGuideDrawer() {
  root_ = engine::SceneObject::Create("Builder Guides");
  sphere_ = engine::CreatePrimitiveMesh(engine::PrimitiveType::Sphere);
  cube_ = engine::CreatePrimitiveMesh(engine::PrimitiveType::Cube);
}

SceneGuideDrawer::~SceneGuideDrawer() {
  if (root_ != nullptr) engine::Object::DestroyImmediate(root_);
}

// One material is made per colour and shared by the guides of that colour. The search is linear,
// which suits a small palette, and entries stay for the drawer's lifetime.
engine::Material* SceneGuideDrawer::MaterialOf(const engine::Color& colour) {
  for (const auto& [c, material] : materials_) {
    if (c == colour) return material;
  }
  engine::Material* material = engine::Material::Create("Unlit/Color");
  material->color(colour);
  materials_.emplace_back(colour, material);
  return material;
}

// Hands out the pool's object at `used` and advances the count, creating one only when the pool
// has run out. The returned object may still carry the last step's position, mesh and material, so
// the caller must set them anew.
engine::SceneObject* SceneGuideDrawer::Next(std::vector<engine::SceneObject*>& pool, size_t& used,
                                            const char* name) {
  if (used == pool.size()) {
    engine::SceneObject* made = engine::SceneObject::Create(name, root_->transform());
    made->layer(kLayer);
    // The pool is recognised by its address, so callers must pass the member itself; a copy of
    // lines_ would get mesh components instead of a line renderer.
    if (&pool == &lines_) {
      auto* line = made->AddComponent<engine::LineRenderer>();
      line->startWidth = kLineWidth;
      line->endWidth = kLineWidth;
    } else {
      made->AddComponent<engine::MeshFilter>();
      made->AddComponent<engine::MeshRenderer>();
    }
    pool.push_back(made);
  }
  engine::SceneObject* object = pool[used++];
  object->SetActive(true);
  return object;
}

void SceneGuideDrawer::Begin() {
  drawing_.guides.clear();
  linesUsed_ = spheresUsed_ = meshesUsed_ = iconsUsed_ = 0;
}

void SceneGuideDrawer::End() {
  for (auto* pool : {&lines_, &spheres_, &meshes_, &icons_}) {
    const size_t used = pool == &lines_     ? linesUsed_
                        : pool == &spheres_ ? spheresUsed_
                        : pool == &meshes_  ? meshesUsed_
                                            : iconsUsed_;
    // If the last step drew five lines and this one three, the objects at 3 and 4 are switched off
    // and wait in the pool.
    for (size_t i = used; i < pool->size(); ++i)
      (*pool)[i]->SetActive(false);
  }
  // Guides are compared by position in the list, so the same guides drawn in another order count
  // as a change.
  bool same = drawing_.guides.size() == shown_.guides.size();
  for (size_t i = 0; same && i < drawing_.guides.size(); ++i)
    same = Same(drawing_.guides[i], shown_.guides[i]);
  if (!same) engine::detail::PictureChanged();
  shown_.guides = std::move(drawing_.guides);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  drawing_.guides.clear();
}

void SceneGuideDrawer::DrawLine(const Vector3& start, const Vector3& end) {
  // The recorder keeps its own colour, so it is handed over before each guide; otherwise a change
  // of colour alone would not show up in End's comparison.
  drawing_.SetColor(colour_);
  drawing_.DrawLine(start, end);
  auto* line = Next(lines_, linesUsed_, "Line")->GetComponent<engine::LineRenderer>();
  line->SetPositions({start, end});
  line->startColor = colour_;
  line->endColor = colour_;
  line->sharedMaterial(MaterialOf(colour_));
}

void SceneGuideDrawer::DrawSolidSphere(const Vector3& centre, float radius) {
  drawing_.SetColor(colour_);
  drawing_.DrawSolidSphere(centre, radius);
  engine::SceneObject* object = Next(spheres_, spheresUsed_, "Point");
  object->transform()->position(centre);
  // The scale is a diameter: a radius of 0.22 gives 0.44.
  object->transform()->localScale(Vector3::one * (2.0f * radius));
  object->GetComponent<engine::MeshFilter>()->sharedMesh(sphere_);
  object->GetComponent<engine::MeshRenderer>()->sharedMaterial(MaterialOf(colour_));
}

void SceneGuideDrawer::DrawMesh(const std::vector<Vector3>& vertices,
                                const std::vector<int32_t>& triangles) {
  drawing_.SetColor(colour_);
  drawing_.DrawMesh(vertices, triangles);
  engine::SceneObject* object = Next(meshes_, meshesUsed_, "Surface");
  auto* filter = object->GetComponent<engine::MeshFilter>();
  engine::Mesh* mesh = filter->sharedMesh();
  // Each pooled surface object gets its own mesh on first use and refills it later, since vertices
  // differ from surface to surface, unlike the shared sphere and cube.
  if (mesh == nullptr) {
    mesh = engine::Mesh::Create("Builder Surface");
    filter->sharedMesh(mesh);
  }
  // The old triangles go first, because they could refer to vertices that a smaller new list no
  // longer has.
  mesh->triangles({});
  mesh->vertices(vertices);
  mesh->triangles(triangles);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  object->GetComponent<engine::MeshRenderer>()->sharedMaterial(MaterialOf(colour_));
}

void SceneGuideDrawer::DrawIcon(const Vector3& position, const std::string& icon) {
  drawing_.SetColor(colour_);
  drawing_.DrawIcon(position, icon);
  engine::SceneObject* object = Next(icons_, iconsUsed_, "Icon");
  object->transform()->position(position);
  object->transform()->localScale(Vector3::one * kIconSize);
  // The icon's name goes only into the record; in the scene each icon is the same cube, told apart
  // by colour and place.
  object->GetComponent<engine::MeshFilter>()->sharedMesh(cube_);
  object->GetComponent<engine::MeshRenderer>()->sharedMaterial(MaterialOf(colour_));
}

}  // namespace Quorvanta::House
