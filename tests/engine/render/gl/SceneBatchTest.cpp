#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

// A wall of 24 cubes in three colours (two sizes of one mesh), a quad, and a translucent
// cube in front: repeats to batch and draws that must keep their own place.
class SceneBatchTest : public GlSceneTest {
 protected:
  static void BuildWall();
};

void SceneBatchTest::BuildWall() {
  const Color colours[3] = {Color(0.9f, 0.2f, 0.2f, 1), Color(0.2f, 0.9f, 0.2f, 1),
                            Color(0.2f, 0.2f, 0.9f, 1)};
  Material* materials[3];
  for (int i = 0; i < 3; ++i)
    materials[i] = Unlit(colours[i]);
  Mesh* box = CubeMesh();  // one mesh for all
  for (int i = 0; i < 24; ++i) {
    const float x = -1.75f + 0.5f * static_cast<float>(i % 8);
    const float y = -0.6f + 0.6f * static_cast<float>(i / 8);
    SceneObject* cube = SceneObject::Create("Cube");
    cube->transform()->position(Vector3(x, y, 4.0f + 0.1f * static_cast<float>(i % 5)));
    cube->AddComponent<MeshFilter>()->sharedMesh(box);
    cube->AddComponent<MeshRenderer>()->sharedMaterial(materials[i % 3]);
    cube->transform()->localScale(Vector3(0.4f, 0.4f + 0.05f * static_cast<float>(i % 2), 0.4f));
    cube->transform()->rotation(Quaternion::Euler(0, 10.0f * static_cast<float>(i % 4), 0));
  }
  MakeQuad(Vector3(0, 0, 5), Unlit(Color(0.5f, 0.5f, 0.5f, 1)))
      ->transform()
      ->localScale(Vector3(6, 4, 1));
  Material* glass = Material::Create("Sprites/Default");
  glass->color(Color(1, 1, 1, 0.4f));
  MakeCube(Vector3(0.2f, 0, 3), glass);
}

TEST_F(SceneBatchTest, RepeatsDrawInFewerCallsWithTheSamePixels) {
  MakeCamera(Color(0, 0, 0, 1));
  BuildWall();
  renderer_->batching = false;
  const Raster single = Screenshot();
  const int singleCalls = renderer_->lastFrame().drawCalls;
  renderer_->batching = true;
  const Raster batched = Screenshot();
  const int batchedCalls = renderer_->lastFrame().drawCalls;
  // 24 cubes, the quad and the glass one by one; three groups, the quad and the glass.
  EXPECT_EQ(singleCalls, 26);
  EXPECT_EQ(batchedCalls, 5);
  ASSERT_EQ(batched.pixels.size(), single.pixels.size());
  int differing = 0;
  for (size_t i = 0; i < single.pixels.size(); ++i)
    differing += std::abs(single.pixels[i] - batched.pixels[i]) > 1;
  EXPECT_EQ(differing, 0);
  // The picture is not empty: every colour shows.
  int red = 0, green = 0, blue = 0;
  for (size_t i = 0; i + 3 < batched.pixels.size(); i += 4) {
    red += batched.pixels[i] > 150 && batched.pixels[i + 1] < 120;
    green += batched.pixels[i + 1] > 150 && batched.pixels[i] < 120;
    blue += batched.pixels[i + 2] > 150 && batched.pixels[i] < 120;
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  EXPECT_GT(blue, 50);
}

}  // namespace
}  // namespace engine::gl::test
