// The template reader chain: a JSON bundle goes to the bundle reader, every other text to
// the fallback, decided from the document's top level as a parsed document reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "platform/assets/JsonAssetBundleReader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Tests {
namespace {

// One text and the reader that must take it: bundle is true for the bundle reader and false for
// the fallback.
struct ChainCase {
  std::string name;
  std::string text;
  bool bundle;
};

class JsonAssetBundleChainTest : public engine::testing::EngineTest,
                                 public ::testing::WithParamInterface<ChainCase> {};

// The fallback passed to Chain records its call and returns null, so the flag shows which reader
// was picked without looking inside the chain.
TEST_P(JsonAssetBundleChainTest, TheTopLevelDecidesTheReader) {
  const ChainCase& c = GetParam();
  bool fellBack = false;
  const auto reader = JsonAssetBundle::JsonAssetBundleReader::Chain(
      [&fellBack](const std::string&, const engine::BundleAssetEntry&, std::string*) {
        fellBack = true;
        // The cast gives the lambda an object pointer as its return type; a bare nullptr would
        // make it nullptr_t.
        return static_cast<engine::SceneObject*>(nullptr);
      });
  engine::BundleAssetEntry entry;
  entry.path = "case.json";
  std::string error;
  engine::SceneObject* root = reader(c.text, entry, &error);
  EXPECT_EQ(fellBack, !c.bundle);
  // In the other cases root is just the null that the fallback returned, so there is nothing more
  // to check.
  if (c.bundle) {
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->name(), "Top");
  }
}

// The cases expected to reach the bundle reader use this array, since they need a root object
// named Top; the empty arrays appear in fallback cases.
const char* kObjects = R"([{"name": "Top", "id": "t"}])";

// For a repeated key the last value counts: 1 followed by an array is a bundle, an array followed
// by null is not. An array under gameObjects is not enough if the whole text fails to parse, as
// with trailing text, the byte FF, which UTF-8 never uses, or 1e999, which is beyond the range of
// a double. DeepOtherKey puts 300 nested arrays before a null gameObjects, so the depth must not
// hide the final answer.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonAssetBundleChainTest,
    ::testing::Values(
        ChainCase{"Bundle", std::string(R"({"gameObjects": )") + kObjects + "}", true},
        ChainCase{"BundleAfterOtherKeys",
                  std::string(R"({"a": {"gameObjects": 1}, "b": [1, {"c": 2}], "gameObjects": )") +
                      kObjects + "}",
                  true},
        ChainCase{"ObjectsNotAnArray", R"({"gameObjects": {"name": "Top"}})", false},
        ChainCase{"OnlyNestedObjects", R"({"a": {"gameObjects": []}})", false},
        ChainCase{"TopLevelArray", R"([{"gameObjects": []}])", false},
        ChainCase{"LastDuplicateIsAnArray",
                  std::string(R"({"gameObjects": 1, "gameObjects": )") + kObjects + "}", true},
        ChainCase{"LastDuplicateIsNot", R"({"gameObjects": [], "gameObjects": null})", false},
        ChainCase{"Unfinished", R"({"gameObjects": [)", false},
        ChainCase{"TrailingText", R"({"gameObjects": []} x)", false},
        ChainCase{"NotJson", "name: Top", false},
        ChainCase{"NotUtf8", "{\"gameObjects\": [{\"name\": \"\xFF\"}]}", false},
        ChainCase{"NumberOutOfRange", R"({"gameObjects": [], "n": 1e999})", false},
        ChainCase{"DeepOtherKey",
                  std::string(R"({"a": )") + std::string(300, '[') + std::string(300, ']') +
                      R"(, "gameObjects": null})",
                  false}),
    qv::test::CaseName{});

// One object of a bundle with a square mesh whose material carries the image `map` (Base64)
// under the name `hash`.
std::string MeshObject(const std::string& id, const std::string& hash, const std::string& map) {
  // The parent "t" is the id of the Top object, so id 1 becomes reachable as Top/O1. Nine vertex
  // numbers make three points, and the indices 0, 1, 2 join them into one triangle. The line
  // breaks inside the raw string fall between JSON tokens, where white space is allowed. The
  // arguments are inserted without escaping, so they must not hold quotes or backslashes.
  return R"({"id": ")" + id + R"(", "parent": "t", "name": "O)" + id +
         R"(", "mesh": {"triangles": [0, 1, 2], "vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0],
         "uv": [0, 0, 1, 0, 0, 1], "normals": [0, 0, 1, 0, 0, 1, 0, 0, 1],
         "materials": [{"shaderName": "Standard", "name": "M", "maps": [{"map": ")" +
         map + R"(", "hash": ")" + hash + R"(", "name": "_MainTex"}]}]}})";
}

class JsonAssetBundleTexturesTest : public engine::testing::EngineTest {};

// Object 1 is the reference and the others vary one thing at a time: 2 repeats both image and
// hash, 3 changes the image, 4 changes the hash. A failed comparison therefore tells which half of
// the sharing rule broke.
TEST_F(JsonAssetBundleTexturesTest, ObjectsCarryingTheSameImageShareOneTexture) {
  // 1 x 1 PNGs, red and green.
  const std::string red =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGM4wcUFAAJ6AN1nJ0J9AAAAAElFTkSuQmC"
      "C";
  const std::string green =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGPgOsEFAAG8AN0ZIchPAAAAAElFTkSuQmC"
      "C";
  const std::string text = R"({"gameObjects": [{"name": "Top", "id": "t"}, )" +
                           MeshObject("1", "steel", red) + ", " + MeshObject("2", "steel", red) +
                           ", " + MeshObject("3", "steel", green) + ", " +
                           MeshObject("4", "paint", red) + "]}";
  engine::BundleAssetEntry entry;
  entry.path = "shared.json";
  std::string error;
  engine::SceneObject* root = JsonAssetBundle::JsonAssetBundleReader::Read(text, entry, &error);
  ASSERT_NE(root, nullptr) << error;
  std::vector<engine::Texture*> textures;
  std::vector<engine::Material*> materials;
  for (int i = 1; i <= 4; ++i) {
    // The path lookup succeeds only if the reader has attached the object below Top under its
    // expected name.
    engine::SceneObject* object = engine::SceneObject::Find("Top/O" + std::to_string(i));
    ASSERT_NE(object, nullptr) << i;
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << i;
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    materials.push_back(renderer->sharedMaterials()[0].get());
    textures.push_back(materials.back()->mainTexture());
    ASSERT_NE(textures.back(), nullptr) << i;
  }
  // These compare pointers, so two textures with equal pixels would still count as different.
  EXPECT_EQ(textures[0], textures[1]) << "the same image under the same name: one texture";
  EXPECT_NE(textures[0], textures[2]) << "another image";
  EXPECT_NE(textures[0], textures[3]) << "the same image under another name keeps its name";
  EXPECT_EQ(textures[0]->name(), "steel");
  // If sharing went by image alone, object 4 would get the texture of object 1 and this name would
  // be "steel".
  EXPECT_EQ(textures[3]->name(), "paint");
  EXPECT_NE(materials[0], materials[1]) << "each object keeps a material of its own";
}

}  // namespace
}  // namespace Quorvanta::Tests
