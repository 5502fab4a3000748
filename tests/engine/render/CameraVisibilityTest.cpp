// Whether a camera sees a renderer, and tangents computed from a mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

class CameraVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // Two opposite corners are enough here: RecalculateBounds gets a unit cube around the object
  // from them, and no triangles are needed because the test concerns bounds.
  static MeshRenderer* Box(const Vector3& position) {
    Mesh* m = Mesh::Create("cube");
    m->vertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    m->RecalculateBounds();
    SceneObject* o = SceneObject::Create("Box");
    o->AddComponent<MeshFilter>()->sharedMesh(m);
    o->transform()->position(position);
    return o->AddComponent<MeshRenderer>();
  }
};

TEST_F(CameraVisibilityTest, ARendererIsSeenWhenItsBoundsMeetAView) {
  auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  struct Case {
    Vector3 position;
    bool seen;
  };
  // A box reaches 0.5 to either side of its position, so the one at x = 3.3 covers x from 2.8 to
  // 3.8. Overlap with the view is enough; the whole box need not be inside.
  for (const Case c : {Case{{0, 0, 5}, true},         // ahead
                       Case{{0, 0, -5}, false},       // behind
                       Case{{40, 0, 5}, false},       // far to the side
                       Case{{3.3f, 0, 5}, true},      // its bounds reach into the view
                       Case{{0, 0, 2000}, false}}) {  // beyond the far plane
    MeshRenderer* box = Box(c.position);
    EXPECT_EQ(box->isVisibleToAnyCamera(), c.seen) << c.position.x << " " << c.position.z;
    EXPECT_TRUE(box->isVisible()) << "isVisible means drawn, wherever it is";
    Object::DestroyImmediate(box->sceneObject());
  }
  MeshRenderer* box = Box({0, 0, 5});
  box->enabled(false);
  EXPECT_FALSE(box->isVisibleToAnyCamera());
  box->enabled(true);
  camera->cullingMask = 0;
  EXPECT_FALSE(box->isVisibleToAnyCamera()) << "a camera that draws no layer sees nothing";
  camera->enabled(false);
  // -1 sets every bit of the mask, so the false below comes from the disabled camera and not from
  // the zero mask set before.
  camera->cullingMask = -1;
  EXPECT_FALSE(box->isVisibleToAnyCamera());
}

TEST_F(CameraVisibilityTest, TangentsFollowTheFirstUvChannel) {
  Mesh* quad = Mesh::Create("quad");
  quad->vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  // u grows with x and v with y, so the tangent along +u must be (1, 0, 0). The sign of w is left
  // open by the fabs below.
  quad->uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  quad->triangles({0, 1, 2, 0, 2, 3});
  quad->RecalculateNormals();
  quad->RecalculateTangents();
  ASSERT_EQ(quad->tangents().size(), 4u);
  for (const Vector4& t : quad->tangents()) {
    EXPECT_NEAR(t.x, 1.0f, 1e-5f) << "along +u";
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(t.w), 1.0f, 1e-6f);
  }
  Mesh* bare = Mesh::Create("bare");
  bare->vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  bare->triangles({0, 1, 2});
  bare->RecalculateTangents();
  ASSERT_EQ(bare->tangents().size(), 3u) << "without UVs: any direction across the normal";
  // The test gives this mesh no normals itself, yet reads one here, so they must exist once the
  // tangents are computed. A zero dot product means tangent and normal are at right angles.
  const Vector3 n = bare->normals()[0];
  const Vector4 t = bare->tangents()[0];
  EXPECT_NEAR(n.x * t.x + n.y * t.y + n.z * t.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
