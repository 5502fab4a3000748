// Shaders, materials, textures, sprites and meshes as data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Opens in binary mode and copies raw bytes, so line-end translation cannot alter a PNG. A file
// that cannot be opened gives an empty vector and no error, so a missing fixture first shows in
// the caller's check on the decoded image.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderAssetsTest : public ::testing::Test {
 protected:
  // The tests hold plain pointers to engine objects and never delete them; the objects belong to
  // the world that Reset ends. Resetting before and after keeps registered shaders and live
  // objects from reaching the next test.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(RenderAssetsTest, UnknownShaderNamesGiveTheErrorShader) {
  Shader* standard = Shader::Find("Standard");
  EXPECT_EQ(standard->name(), "Standard");
  EXPECT_EQ(Shader::Find("Standard"), standard);  // one shader object per name
  // A failed lookup still gives a usable shader, not null, so callers must ask isErrorShader or
  // Exists to tell a miss from a hit.
  Shader* missing = Shader::Find("Custom/DoesNotExist");
  EXPECT_EQ(missing->name(), "Hidden/InternalErrorShader");
  EXPECT_TRUE(missing->isErrorShader());
  EXPECT_FALSE(Shader::Exists("Custom/DoesNotExist"));
  Shader::Register(
      {"Custom/Registered", 2450, {{"_Tint", ShaderPropertyType::Color, {1, 0, 0, 1}}}});
  EXPECT_EQ(Shader::Find("Custom/Registered")->renderQueue(), 2450);
  // A new world makes new shader objects.
  Engine::Reset();
  // Looks the shader up again instead of reading through standard, because that pointer belongs to
  // the world that has just ended.
  EXPECT_TRUE(Shader::Find("Standard")->alive());
}

TEST_F(RenderAssetsTest, MaterialPropertiesReadTheirValueOrTheShaderDefault) {
  Material* m = Material::Create("Standard");
  EXPECT_TRUE(m->HasProperty("_BumpMap"));
  EXPECT_FALSE(m->HasProperty("_Custom"));
  EXPECT_EQ(m->color(), Color(1, 1, 1, 1));
  // Nothing has set this value, so 0.5 comes from the shader's default. The next name is in
  // neither the shader nor the material and reads as 0.
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0.0f);
  // Setting a name the shader does not declare stores it on the material, which turns HasProperty
  // from false to true.
  m->SetFloat("_Custom", 2.0f);
  EXPECT_TRUE(m->HasProperty("_Custom"));
  m->SetColor("_EmissionColor", Color(0.5f, 0, 0, 1));
  EXPECT_EQ(m->GetVector("_EmissionColor"), Vector4(0.5f, 0, 0, 1));

  Texture2D* t = Texture2D::Create(2, 2);
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(1, 1));
  m->mainTexture(t);
  m->SetTextureScale("_MainTex", {2, 3});
  m->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(m->mainTexture(), t);
  EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
  Object::DestroyImmediate(t);
  EXPECT_EQ(m->mainTexture(), nullptr);  // destroyed reads as absent

  EXPECT_EQ(m->renderQueue(), 2000);
  m->renderQueue(3000);
  EXPECT_EQ(m->renderQueue(), 3000);
  // A negative queue drops the material's own value, so the shader's 2000 shows through again.
  m->renderQueue(-1);
  EXPECT_EQ(m->renderQueue(), 2000);

  m->SetOverrideTag("RenderType", "Transparent");
  EXPECT_EQ(m->GetTag("RenderType"), "Transparent");
  m->SetOverrideTag("RenderType", "");
  EXPECT_EQ(m->GetTag("RenderType", false, "Opaque"), "Opaque");
}

TEST_F(RenderAssetsTest, KeywordsKeepTheirOrderOnceEachAndCopiesAreIndependent) {
  Material* m = Material::Create("Standard");
  m->EnableKeyword("_NORMALMAP");
  m->EnableKeyword("_EMISSION");
  // Enabling a keyword twice neither adds a second entry nor moves the first one to the end.
  m->EnableKeyword("_NORMALMAP");
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"_NORMALMAP", "_EMISSION"}));
  m->DisableKeyword("_NORMALMAP");
  EXPECT_FALSE(m->IsKeywordEnabled("_NORMALMAP"));
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));

  m->SetFloat("_Mode", 2);
  // The copy shares the shader object but has its own instance ID, values and keywords. The writes
  // to the copy below must not show up in m.
  Material* copy = Material::Copy(*m);
  EXPECT_NE(copy->GetInstanceID(), m->GetInstanceID());
  EXPECT_EQ(copy->shader(), m->shader());
  EXPECT_FLOAT_EQ(copy->GetFloat("_Mode"), 2);
  copy->SetFloat("_Mode", 3);
  copy->EnableKeyword("_ALPHATEST_ON");
  EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), 2);
  EXPECT_FALSE(m->IsKeywordEnabled("_ALPHATEST_ON"));
  // The cast picks the overload that takes a shader rather than a name. A null shader becomes the
  // error shader, so shader() can be followed here without a null check.
  EXPECT_EQ(Material::Create(static_cast<Shader*>(nullptr))->shader()->name(),
            "Hidden/InternalErrorShader");
}

TEST_F(RenderAssetsTest, TexturePixelsRunFromTheBottomRowAndRoundTripThroughPng) {
  // Starts at 1 by 1, so a size of 4 by 2 afterwards shows that LoadImage resizes the texture to
  // the picture.
  Texture2D* t = Texture2D::Create(1, 1);
  ASSERT_TRUE(t->LoadImage(ReadFixture("pixels-4x2.png")));
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(Color32(t->GetPixel(0, 1)), Color32(255, 0, 0, 255));  // top-left of the image
  EXPECT_EQ(Color32(t->GetPixel(0, 0)), Color32(0, 0, 0, 255));    // bottom-left
  EXPECT_EQ(Color32(t->GetPixel(3, 1)), Color32(255, 255, 255, 128));

  t->SetPixel(1, 0, Color(0, 0, 1, 1));
  t->SetPixel(9, 9, Color(1, 1, 1, 1));  // outside: ignored
  t->Apply();
  // SetPixel does not count as an upload: one comes from LoadImage and one from Apply.
  EXPECT_EQ(t->applyCount(), 2);  // LoadImage uploads too
  Texture2D* back = Texture2D::Decode(t->EncodeToPNG());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());

  std::string error;
  std::vector<std::uint8_t> broken = ReadFixture("pixels-4x2.png");
  // A PNG has an 8-byte signature and then a 25-byte header chunk, 33 bytes in all. Cutting at 30
  // ends inside that chunk's checksum, so the size fields are present but the file must still be
  // refused.
  broken.resize(30);
  EXPECT_FALSE(t->LoadImage(broken, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(t->width(), 4);  // unchanged
  EXPECT_EQ(Texture2D::Decode(broken), nullptr);

  // The second argument gives up the readable pixels, after which encoding yields no bytes. It has
  // to follow the pixel checks on t above.
  t->Apply(false, true);
  EXPECT_FALSE(t->isReadable());
  EXPECT_TRUE(t->EncodeToPNG().empty());
  // The chain halves each side down to 1: 8x2, 4x1, 2x1, 1x1, which is four levels. Passing false
  // leaves the base level alone.
  EXPECT_EQ(Texture2D::Create(8, 2)->mipmapCount(), 4);
  EXPECT_EQ(Texture2D::Create(8, 2, false)->mipmapCount(), 1);
}

TEST_F(RenderAssetsTest, SpriteRectanglesMustLieInTheirTexture) {
  Texture2D* t = Texture2D::Create(64, 32);
  LogCapture log;
  // At 32 pixels per unit, 64 by 32 pixels become 2 by 1 units. With the pivot in the lower-left
  // corner, the centre lies at (1, 0.5).
  Sprite* whole = Sprite::Create(t, Rect(0, 0, 64, 32), Vector2(0, 0), 32);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->pivot(), Vector2(0, 0));
  EXPECT_EQ(whole->bounds().size(), Vector3(2, 1, 0));
  EXPECT_EQ(whole->bounds().center, Vector3(1, 0.5f, 0));
  // The pivot goes in as a fraction of the rectangle and comes back in pixels from the rectangle's
  // own corner: 0.5 * 32 = 16, whatever the rectangle's offset in the texture.
  Sprite* centred = Sprite::Create(t, Rect(16, 0, 32, 32), Vector2(0.5f, 0.5f));
  EXPECT_EQ(centred->pivot(), Vector2(16, 16));
  EXPECT_EQ(centred->bounds().center, Vector3::zero);
  // 40 + 32 = 72 runs past the width of 64. This call and the one with no texture each return null
  // and log one error.
  EXPECT_EQ(Sprite::Create(t, Rect(40, 0, 32, 32), Vector2(0, 0)), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0, 0)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(RenderAssetsTest, MeshKeepsValidTrianglesBoundsAndBlendShapes) {
  Mesh* m = Mesh::Create("quad");
  m->vertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  // The winding decides the normal: for 0, 3, 2 the cross product of (0, 1, 0) and (2, 1, 0) is
  // (0, 0, -2), so it points to -Z.
  m->triangles({0, 3, 2, 0, 2, 1});
  EXPECT_EQ(m->vertexCount(), 4);
  EXPECT_EQ(m->bounds(), Bounds({1, 0.5f, 0}, {2, 1, 0}));
  m->RecalculateNormals();
  for (const auto& n : m->normals())
    EXPECT_EQ(n, Vector3(0, 0, -1));  // faces a camera at -Z

  LogCapture log;
  // Both lists are refused whole, which leaves the six indices of the quad in place.
  m->triangles({0, 1, 7});  // names a vertex that does not exist
  m->triangles({0, 1});     // not whole triangles
  EXPECT_EQ(m->triangles().size(), 6u);
  // Adding a submesh keeps the first one's six indices. Three more in submesh 1 make the nine that
  // triangles() returns, and index 2 is then out of range.
  m->subMeshCount(2);
  EXPECT_TRUE(m->SetTriangles({1, 2, 3}, 1));
  EXPECT_EQ(m->GetTriangles(1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(m->triangles().size(), 9u);
  EXPECT_FALSE(m->SetTriangles({0, 1, 2}, 2));

  std::vector<Vector3> many(70000);
  // 16-bit indices reach at most 65535, so 70000 vertices are refused and the old four stay. The
  // index format has to be widened before the same call succeeds.
  m->vertices(many);  // too many for 16-bit indices
  EXPECT_EQ(m->vertexCount(), 4);
  m->indexFormat(IndexFormat::UInt32);
  m->vertices(many);
  EXPECT_EQ(m->vertexCount(), 70000);
  // With three vertices left, index 3 is invalid. Both submeshes use it and are emptied whole,
  // even though the triangle 0, 2, 1 in the first would still fit.
  m->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(m->GetTriangles(0).empty());                  // its indices no longer exist
  EXPECT_EQ(m->GetTriangles(1), (std::vector<int32_t>{}));  // nor do these (3 is gone)

  // A frame needs one delta for each vertex, three here. The frame with a single delta is refused
  // and does not register its name.
  EXPECT_TRUE(m->AddBlendShapeFrame("Smile", 100, {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}));
  EXPECT_FALSE(m->AddBlendShapeFrame("Frown", 100, {{0, 1, 0}}));  // wrong count
  EXPECT_EQ(m->blendShapeCount(), 1);
  EXPECT_EQ(m->GetBlendShapeIndex("Smile"), 0);
  EXPECT_EQ(m->GetBlendShapeIndex("Frown"), -1);
  EXPECT_EQ(m->GetBlendShapeName(0), "Smile");
  // Five calls above were refused: two triangle lists, the submesh out of range, the oversized
  // vertex list and the short blend shape frame.
  EXPECT_GE(log.Count(LogLevel::Error), 5u);
}

}  // namespace
}  // namespace engine
