// The template reader chain: a JSON bundle goes to the bundle reader, every other text to
// the fallback, decided from the document's top level as a parsed document reads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/core/SceneObject.h"
#include "platform/assets/JsonAssetBundleReader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Tests {
namespace {

struct ChainCase {
  std::string name;
  std::string text;
  bool bundle;
};

class JsonAssetBundleChainTest : public engine::testing::EngineTest,
                                 public ::testing::WithParamInterface<ChainCase> {};

TEST_P(JsonAssetBundleChainTest, TheTopLevelDecidesTheReader) {
  const ChainCase& c = GetParam();
  bool fellBack = false;
  const auto reader = JsonAssetBundle::JsonAssetBundleReader::Chain(
      [&fellBack](const std::string&, const engine::BundleAssetEntry&, std::string*) {
        fellBack = true;
        return static_cast<engine::SceneObject*>(nullptr);
      });
  engine::BundleAssetEntry entry;
  entry.path = "case.json";
  std::string error;
  engine::SceneObject* root = reader(c.text, entry, &error);
  EXPECT_EQ(fellBack, !c.bundle);
  if (c.bundle) {
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->name(), "Top");
  }
}

const char* kObjects = R"([{"name": "Top", "id": "t"}])";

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
        ChainCase{"NotJson", "name: Top", false}),
    qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Tests
