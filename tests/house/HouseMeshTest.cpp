// The mesh primitives and the assembly of the whole house into one mesh.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "house/Arch.h"
#include "house/WallItem.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

class HouseMeshTest : public HouseTest {
 protected:
  // Read this again after each RedrawMesh instead of keeping an older pointer.
  const engine::Mesh* DrawnMesh() const {
    return object->GetComponent<engine::MeshFilter>()->sharedMesh();
  }
};

TEST_F(HouseMeshTest, AQuadAtIndexTenFacesPlusZ) {
  Prepare();
  Buffers b;
  engine::Material* m = Mat("In");
  // Registering the same material twice, or none at all, must not add entries, which leaves one
  // key.
  Maker::AddKey(b.triangles, m);
  Maker::AddKey(b.triangles, m);
  Maker::AddKey(b.triangles, nullptr);
  ASSERT_EQ(b.triangles.size(), 1u);
  // Ten vertices put in beforehand show that indices start from the current vertex count: the
  // pattern 2, 0, 3, 0, 1, 3 becomes 12, 10, 13, 10, 11, 13.
  b.vertices.resize(10);
  Maker::addRectFace(b.triangles, b.vertices, m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
  EXPECT_EQ(b.triangles.at(m), (std::vector<int32_t>{12, 10, 13, 10, 11, 13}));
  const auto& v = b.vertices;
  // The edges (0, -1, 0) and (1, 0, 0) from vertex 12 give the cross product (0, 0, 1), so the
  // first triangle's winding faces plus z.
  const Vector3 facing = Vector3::Cross(v[10] - v[12], v[13] - v[12]);
  EXPECT_GT(facing.z, 0.0f);
  // A missing material appends nothing.
  Maker::addRectFace(b.triangles, b.vertices, nullptr, {}, {}, {}, {});
  Maker::addTriangle(b.triangles, b.vertices, nullptr, {}, {}, {});
  EXPECT_EQ(b.vertices.size(), 14u);
}

TEST_F(HouseMeshTest, TextureCoordinatePrimitives) {
  std::vector<Vector2> uv;
  // The last argument is the size that coordinates are divided by, and the fourth corner is worked
  // out from the other three as (2, 3). Dividing by (2, 3) turns it into (1, 1).
  Maker::addRectUV(uv, {0, 0}, {2, 0}, {0, 3}, {1, 1});
  EXPECT_EQ(uv, (std::vector<Vector2>{{0, 0}, {2, 0}, {0, 3}, {2, 3}}));
  uv.clear();
  Maker::addRectUV(uv, {0, 0}, {2, 0}, {0, 3}, {2, 3});
  EXPECT_EQ(uv.back(), Vector2(1, 1));
  uv.clear();
  // Here the fourth corner is given and need not complete a rectangle: (4, 6) divided by (2, 3) is
  // (2, 2).
  Maker::addRectUV(uv, {0, 0}, {2, 0}, {0, 3}, {4, 6}, {2, 3});
  EXPECT_EQ(uv, (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {2, 2}}));
  uv.clear();
  Maker::addTriangleUV(uv, {0, 0}, {1, 0}, {0, 1}, {1, 1});
  // The points come out in the order third, first, second, so the vertices they belong to must be
  // in that order too.
  EXPECT_EQ(uv, (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 0}}));
}

TEST_F(HouseMeshTest, AnEmptyModelGivesAnEmptyNamedMeshAndCollider) {
  house->propertyList.Clear();
  house->RedrawMesh();
  const engine::Mesh* mesh = DrawnMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Modular House");
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_EQ(mesh->subMeshCount(), 0);
  EXPECT_TRUE(object->GetComponent<engine::MeshRenderer>()->sharedMaterials().empty());
  // The collider uses the very mesh that is drawn, not a copy.
  EXPECT_EQ(object->GetComponent<engine::MeshCollider>()->sharedMesh(), mesh);
}

// The walls are 5 apart and share no corner, so the four submeshes come from shared materials and
// not from shared edges.
TEST_F(HouseMeshTest, WallsSharingMaterialsShareSubmeshesInRegistrationOrder) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Wall(Corner({0, 0, 5}), Corner({4, 0, 5}), 2);
  house->RedrawMesh();
  const engine::Mesh* mesh = DrawnMesh();
  ASSERT_EQ(mesh->subMeshCount(), 4);
  const auto& materials = object->GetComponent<engine::MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(materials.size(), 4u);
  // Interior, exterior, top, side cap, as verifyKeyExists registers them.
  EXPECT_EQ(materials[0].get(), Mat("In"));
  EXPECT_EQ(materials[1].get(), Mat("Out"));
  EXPECT_EQ(materials[2].get(), Mat("Top"));
  EXPECT_EQ(materials[3].get(), Mat("Cap"));
  // Each wall has one rectangle of 6 indices on its interior side. The side cap material has 18
  // per wall, 36 in all.
  EXPECT_EQ(mesh->GetTriangles(0).size(), 2u * 6);
  EXPECT_EQ(mesh->GetTriangles(3).size(), 2u * (6 + 12));
  EXPECT_EQ(mesh->indexFormat(), engine::IndexFormat::UInt16);
}

TEST_F(HouseMeshTest, EveryUIsMirrored) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Prepare();
  Buffers b;
  // Runs the generator alone to get the coordinates before mirroring, which is why Prepare must
  // come first. The redraw then has to keep their number and order, or the comparison by index
  // would mean nothing.
  Maker::generateFaces(b.triangles, b.vertices, house->surfaceList, house->floorList, b.uvs);
  house->RedrawMesh();
  const auto& uv = DrawnMesh()->uv();
  ASSERT_EQ(uv.size(), b.uvs.size());
  for (size_t i = 0; i < uv.size(); ++i) {
    EXPECT_EQ(uv[i], Vector2(-b.uvs[i].x, b.uvs[i].y)) << i;
  }
  // The end cap's (t, L0) corner: (0.2, 2) before, (-0.2, 2) after.
  EXPECT_NE(std::find(uv.begin(), uv.end(), Vector2(-0.2f, 2)), uv.end());
}

// Submeshes and materials are matched by index. If a material without faces were dropped, the
// later ones would move up and be drawn on the wrong faces.
TEST_F(HouseMeshTest, AMaterialWithoutFacesKeepsItsSlot) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  // A window larger than the wall: neither side of the wall keeps a face.
  auto* window = engine::SceneObject::Create("Window");
  auto* box = window->AddComponent<engine::BoxCollider>();
  box->size = {10, 10, 0.2f};
  auto item = std::make_shared<House::WallItem>();
  item->UID = Next();
  item->myItem = window;
  item->wallPlacement = 0.5f;
  house->myWallItems.push_back(item);
  // The wall refers to the window by id only, so the item has to be in the model's list as well.
  wall->cutOutIndexs.push_back(item->UID);
  house->RedrawMesh();
  const engine::Mesh* mesh = DrawnMesh();
  ASSERT_EQ(mesh->subMeshCount(), 4);
  EXPECT_TRUE(mesh->GetTriangles(0).empty());
  EXPECT_TRUE(mesh->GetTriangles(1).empty());
  EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->sharedMaterials()[1].get(), Mat("Out"));
}

// 7000 curve pieces of ten vertices give at least 70000, past the 16-bit limit. The arch, 30 wide
// and 20 high, fits inside the 40 by 30 wall.
TEST_F(HouseMeshTest, MoreThan65535VerticesUse32BitIndices) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({40, 0, 0}), 30);
  auto arch = wall->newArch();
  arch->Width = 30;
  arch->Height = 20;
  // Ten vertices per curve piece.
  arch->SegmentCount = 7000;
  house->RedrawMesh();
  const engine::Mesh* mesh = DrawnMesh();
  ASSERT_GT(mesh->vertexCount(), 65535);
  EXPECT_EQ(mesh->indexFormat(), engine::IndexFormat::UInt32);
  int32_t largest = 0;
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    for (int32_t i : mesh->GetTriangles(s))
      largest = std::max(largest, i);
  }
  // Indices cut to 16 bits could not exceed 65535, so reaching the last vertex shows that they
  // were stored in full.
  EXPECT_EQ(largest, mesh->vertexCount() - 1);
}

}  // namespace
}  // namespace Quorvanta::Tests
