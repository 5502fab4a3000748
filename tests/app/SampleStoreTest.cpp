// The bundled sample keeps its readable sources and the store's copies of them in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/PlayCommand.h"
#include "engine/bundle/BundleArchive.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::json;
const std::filesystem::path kScenarios = std::filesystem::path(QV_SOURCE_DIR) / "scenarios";

std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SampleStoreTest, StoredDocumentsHoldTheSampleFiles) {
  struct Case {
    std::string record;
    std::string source;
  };
  for (const Case& c :
       {Case{"rd-system", "SystemDefinition.json"}, Case{"rd-init", "EMSInitialization.json"}}) {
    const Json record =
        Json::parse(Text(kScenarios / "store/resource_data" / (c.record + ".json")));
    EXPECT_EQ(record.at("json_text").get<std::string>(), Text(kScenarios / "default" / c.source))
        << c.record << " differs from default/" << c.source;
  }
}

TEST(SampleStoreTest, TheBundlesCarryTheirSourceFolders) {
  struct Case {
    std::string source;
    std::string bundle;
    std::string file;
  };
  for (const Case& c : {Case{"furnace-closet", "scene_bundles/Android/furnace-closet.bundle",
                             "scenes/FurnaceCloset.json"},
                        Case{"sample-furnace", "assetbundles/Android/Android_sample-furnace.bundle",
                             "templates/SampleFurnace.json"}}) {
    const std::filesystem::path source = kScenarios / "bundles" / c.source;
    const std::string packed = Text(kScenarios / "store/cdn" / c.bundle);
    std::string error;
    const auto archive = engine::BundleArchive::Read(
        std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), &error);
    ASSERT_TRUE(archive) << c.bundle << ": " << error;
    EXPECT_EQ(archive->Text(c.file), Text(source / c.file)) << c.bundle << " is not its source";
  }
  const Json scene = Json::parse(Text(kScenarios / "store/scenes/scene-2.json"));
  EXPECT_EQ(scene.at("engine_scene_url"), "FurnaceCloset");
}

TEST(SampleStoreTest, EveryLevelModeHasALearningResource) {
  for (const char* mode : {"training", "challenge", "assessment"}) {
    std::string error;
    EXPECT_TRUE(
        App::PlayCommand::FindLearningResource(kScenarios / "store", "scene-1", mode, error))
        << error;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
