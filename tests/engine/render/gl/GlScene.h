#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CubeMesh.h"

namespace engine::gl::test {

// A fresh world with a small screen. The renderer must exist: the machines that run the
// tests have Mesa's software renderer, so a missing one is a failure, not a skip.
class GlSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Screen::Reset();
    Screen::SetResolution(160, 120);
    renderer_ = GlRenderer::Instance();
    ASSERT_NE(renderer_, nullptr) << "no OpenGL: " << GlContext::error();
  }
  void TearDown() override {
    Screen::Reset();
    Engine::Reset();
  }

  // A camera at the origin looking along +z, clearing to `background`.
  Camera* MakeCamera(const Color& background = Color(0, 0, 1, 1)) {
    SceneObject* o = SceneObject::Create("Camera");
    Camera* camera = o->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->fieldOfView = 60.0f;
    return camera;
  }

  // A unit cube (flat normals, uvs per face).
  static Mesh* CubeMesh() { return qv::test::CubeMesh(); }

  // A unit square in the xy plane facing -z (towards a camera looking along +z), u along
  // +x and v along +y.
  static Mesh* QuadMesh() {
    Mesh* mesh = Mesh::Create("Quad");
    mesh->vertices({Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0),
                    Vector3(-0.5f, 0.5f, 0)});
    mesh->normals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    mesh->SetUVs(0, {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    mesh->triangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
  }

  static SceneObject* MakeQuad(const Vector3& position, Material* material,
                               const std::string& name = "Quad") {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->position(position);
    o->AddComponent<MeshFilter>()->sharedMesh(QuadMesh());
    o->AddComponent<MeshRenderer>()->sharedMaterial(material);
    return o;
  }

  static SceneObject* MakeCube(const Vector3& position, Material* material,
                               const std::string& name = "Cube") {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->position(position);
    o->AddComponent<MeshFilter>()->sharedMesh(CubeMesh());
    o->AddComponent<MeshRenderer>()->sharedMaterial(material);
    return o;
  }

  static Material* Unlit(const Color& color) {
    Material* m = Material::Create("Unlit/Color");
    m->color(color);
    return m;
  }

  Raster Screenshot() { return renderer_->RenderScreen(Screen::width(), Screen::height()); }

  static std::array<int, 4> Pixel(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  static int Luma(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[0] + p[1] + p[2];
  }

  GlRenderer* renderer_ = nullptr;
};

// Whether a pixel is within `tolerance` of an 8-bit colour.
inline ::testing::AssertionResult PixelNear(const Raster& r, int x, int y,
                                            std::array<int, 3> expected, int tolerance = 3) {
  const uint8_t* p = r.at(x, y);
  for (int c = 0; c < 3; ++c) {
    if (std::abs(p[c] - expected[c]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
             << int(p[2]) << ", expected " << expected[0] << "," << expected[1] << ","
             << expected[2];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::gl::test
