// The bundled sample keeps its readable sources and the store's copies of them in step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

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
// The scene file holds world poses, so the parts mounted on an object stand beside it. A
// child authored with its offset from the parent lands near the origin instead (a probe below
// the floor, a terminal metres from its switch), out of the pointer's reach.
TEST(SampleStoreTest, MountedPartsStandBesideTheirParentsInTheWorld) {
  const Json scene = Json::parse(Text(kScenarios / "store/cdn/scene_json/scene-1.json"));
  std::map<int, const Json*> byTransform;
  for (const Json& object : scene.at("gameObjects").at("$values"))
    byTransform[object.at("transform").at("id").get<int>()] = &object;
  auto world = [](const Json& object) {
    const Json& p = object.at("transform").at("position");
    return std::array<double, 3>{p.at("x").get<double>(), p.at("y").get<double>(),
                                 p.at("z").get<double>()};
  };
  const std::set<std::string> mounts = {"Pressure switch link", "Igniter", "Multimeter",
                                        "Manometer", "Gas valve"};
  int checked = 0;
  for (const auto& [id, object] : byTransform) {
    const int parentId = object->at("transform").at("parent").get<int>();
    if (parentId < 0) continue;
    const Json& parent = *byTransform.at(parentId);
    const std::string parentName = parent.at("name").get<std::string>();
    const std::string name = object->at("name").get<std::string>();
    if (!mounts.contains(parentName) || name.find("wire") != std::string::npos) continue;
    const auto a = world(*object);
    const auto b = world(parent);
    const double distance =
        std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                  (a[2] - b[2]) * (a[2] - b[2]));
    EXPECT_LT(distance, 0.15) << name << " under " << parentName;
    ++checked;
  }
  // Two terminals on each switch part and the link's voltage point, the meter's dial, screen,
  // leads, clamp and two probe docks, the manometer's display and hose, the gas valve's inlet
  // test port and inlet joint.
  EXPECT_EQ(checked, 16);
}

// Object paths ("/Furnace/Gas valve/...") take the first child of a name, so siblings need
// names of their own; and nothing of the room stands below its floor (world y 0).
TEST(SampleStoreTest, EveryObjectHasAPathOfItsOwnAndStandsAboveTheFloor) {
  const Json scene = Json::parse(Text(kScenarios / "store/cdn/scene_json/scene-1.json"));
  std::map<int, std::string> nameOf;
  for (const Json& object : scene.at("gameObjects").at("$values"))
    nameOf[object.at("transform").at("id").get<int>()] = object.at("name").get<std::string>();
  std::set<std::pair<int, std::string>> seen;
  for (const Json& object : scene.at("gameObjects").at("$values")) {
    const std::string name = object.at("name").get<std::string>();
    const int parent = object.at("transform").at("parent").get<int>();
    const std::string under = parent < 0 ? "the scene" : nameOf.at(parent);
    EXPECT_TRUE(seen.emplace(parent, name).second)
        << "two objects named " << name << " under " << under;
    EXPECT_GE(object.at("transform").at("position").at("y").get<double>(), 0.0)
        << name << " under " << under;
  }
}

}  // namespace Quorvanta::Tests
