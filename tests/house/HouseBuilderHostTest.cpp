// The stand-in authoring host: a script builds a room, its house JSON revives.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HouseCommand.h"
#include "house/HouseModel.h"
#include "house/builder/AuthoringHost.h"
#include "house/builder/EditorHouseView.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = House::AuthoringHost::Json;

class HouseBuilderHostTest : public engine::testing::EngineTest {
 protected:
  static Json Room() {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/house/room.json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
  }
};

TEST_F(HouseBuilderHostTest, TheRoomScriptBuildsFourWallsAndAFloorThatRevive) {
  House::AuthoringHost host;
  std::string error;
  ASSERT_TRUE(host.Open("", &error)) << error;
  ASSERT_TRUE(host.RunScript(Room(), &error)) << error;
  const Json counts = host.Counts();
  EXPECT_EQ(counts["surfaces"], 4);
  EXPECT_EQ(counts["corners"], 8);
  EXPECT_EQ(counts["segments"], 12);
  EXPECT_EQ(counts["floors"], 1);
  EXPECT_GT(counts["vertices"].get<int>(), 0);
  host.GuideStep();
  EXPECT_FALSE(host.view().recorded().guides.empty());
  const auto text = host.WriteHouseJson(&error);
  ASSERT_TRUE(text) << error;

  // The scenario load revives the file into the same counts.
  auto* revived = engine::SceneObject::Create("Revived")->AddComponent<House::HouseModel>();
  revived->houseJson = *text;
  revived->OnJsonLoaded();
  EXPECT_EQ(revived->surfaceList.Count(), 4u);
  EXPECT_EQ(revived->cornerList.Count(), 8u);
  EXPECT_EQ(revived->segmentList.Count(), 12u);
  EXPECT_EQ(revived->floorList.Count(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HouseBuilderHostTest, BadScriptsNameTheirStep) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {R"([1])", "not a JSON object"},
      {R"({"steps":[{"state":"ModPlaceWallState"},{"state":"NoSuchState"}]})", "step 1"},
      {R"({"steps":[{"jump":true}]})", "step 0: unknown step"},
      {R"({"steps":[{"click":[1,2]}]})", "step 0"},
  };
  for (const Case& c : cases) {
    House::AuthoringHost host;
    std::string error;
    ASSERT_TRUE(host.Open("", &error));
    EXPECT_FALSE(host.RunScript(Json::parse(c.script), &error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

int RunHouseCommand(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "house");
  CLI::App app;
  App::HouseCommand command(app);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  app.parse(reversed);
  std::ostringstream captured;
  std::streambuf* original = std::cout.rdbuf(captured.rdbuf());
  const int code = command.Run();
  std::cout.rdbuf(original);
  return code;
}

TEST_F(HouseBuilderHostTest, TheCommandWritesTheRoomAndRefusesABadScript) {
  qv::test::TempDir dir;
  const std::string out = (dir.path() / "room-house.json").string();
  ASSERT_EQ(
      RunHouseCommand({std::string(QV_SOURCE_DIR) + "/scenarios/house/room.json", "--out", out}),
      0);
  EXPECT_TRUE(std::filesystem::exists(out));
  const std::string bad = (dir.path() / "bad.json").string();
  std::ofstream(bad) << R"({"steps":[{"state":"Nowhere"}]})";
  const std::string nothing = (dir.path() / "nothing.json").string();
  EXPECT_EQ(RunHouseCommand({bad, "--out", nothing}), 2);
  EXPECT_FALSE(std::filesystem::exists(nothing));
  EXPECT_EQ(RunHouseCommand({bad, "--house", (dir.path() / "missing.json").string()}), 2);
}

}  // namespace
}  // namespace Quorvanta::Tests
