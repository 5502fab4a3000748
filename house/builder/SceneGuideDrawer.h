#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "house/builder/GuideDrawer.h"

namespace engine {
class Material;
class Mesh;
class SceneObject;
}  // namespace engine

namespace Quorvanta::House {

// Draws the builder's guides as objects of the scene, under one root: lines as line
// renderers, points and handles as spheres, surfaces as meshes and gizmo icons as small
// cubes, each in an unlit material of its colour. A guide step starts with Begin and ends
// with End: the objects of the step before are reused in order, and the ones left over
// are switched off. The picture counts as changed only when the guides differ. The guides
// are on a layer of their own (kLayer).
class SceneGuideDrawer : public GuideDrawer {
 public:
  // The guides' layer: the host draws it with a camera of its own, over the house.
  static constexpr int kLayer = 8;

  SceneGuideDrawer();
  ~SceneGuideDrawer() override;
  SceneGuideDrawer(const SceneGuideDrawer&) = delete;
  SceneGuideDrawer& operator=(const SceneGuideDrawer&) = delete;

  void Begin();
  void End();

  void SetColor(const engine::Color& colour) override { colour_ = colour; }
  void DrawLine(const engine::Vector3& start, const engine::Vector3& end) override;
  void DrawSolidSphere(const engine::Vector3& centre, float radius) override;
  void DrawMesh(const std::vector<engine::Vector3>& vertices,
                const std::vector<int32_t>& triangles) override;
  void DrawIcon(const engine::Vector3& position, const std::string& icon) override;

  // The guides of the last finished step, as drawn.
  const RecordingGuideDrawer& shown() const { return shown_; }
  engine::SceneObject* root() const { return root_; }

 private:
  engine::SceneObject* Next(std::vector<engine::SceneObject*>& pool, size_t& used,
                            const char* name);
  engine::Material* MaterialOf(const engine::Color& colour);

  engine::SceneObject* root_ = nullptr;
  engine::Mesh* sphere_ = nullptr;
  engine::Mesh* cube_ = nullptr;
  engine::Color colour_ = engine::Color::white;
  std::vector<std::pair<engine::Color, engine::Material*>> materials_;
  std::vector<engine::SceneObject*> lines_, spheres_, meshes_, icons_;
  size_t linesUsed_ = 0, spheresUsed_ = 0, meshesUsed_ = 0, iconsUsed_ = 0;
  RecordingGuideDrawer drawing_;
  RecordingGuideDrawer shown_;
};

}  // namespace Quorvanta::House
