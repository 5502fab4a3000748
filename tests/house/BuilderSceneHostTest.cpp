// The drawn house builder: pointer events into the panel and the plan, its guides and
// handles as scene objects, and the screenshot of the command.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HouseCommand.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Player.h"
#include "house/Corner.h"
#include "house/Floor.h"
#include "house/HouseModel.h"
#include "house/builder/BuilderInspector.h"
#include "house/builder/BuilderSceneHost.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/SceneGuideDrawer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/HouseCommandRun.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = House::BuilderSceneHost::Json;
using engine::Vector3;

void Frame() {
  engine::Player::Frame();
}

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

Json DrawnRoom() {
  return ReadJson(std::string(QV_SOURCE_DIR) + "/scenarios/house/drawn-room.json");
}

// The steps of the bundled script up to (not with) the step `until` that contains `key`.
Json Until(const std::string& key, const Json& value) {
  Json script = DrawnRoom();
  Json steps = Json::array();
  for (const Json& step : script["steps"]) {
    if (step.contains(key) && step[key] == value) break;
    steps.push_back(step);
  }
  script["steps"] = steps;
  return script;
}

class BuilderSceneHostTest : public engine::testing::EngineTest {};

// The bundled script walks the builder with the pointer alone: walls, a floor, a hole
// through the panel, a room corner and a hole corner dragged by their handles, Save.
TEST_F(BuilderSceneHostTest, TheDrawnRoomScriptBuildsARoomWithAHoleAndSavesIt) {
  qv::test::TempDir dir;
  const std::string saved = (dir.path() / "saved.json").string();
  House::BuilderSceneHost scene;
  std::string error;
  ASSERT_TRUE(scene.Open("", &error)) << error;
  scene.OnSave([saved](const std::string& text, std::string*) {
    std::ofstream(saved) << text;
    return true;
  });
  ASSERT_TRUE(scene.RunScript(DrawnRoom(), Frame, &error)) << error;
  EXPECT_EQ(scene.status(), "Saved");
  const Json counts = scene.host().Counts();
  EXPECT_EQ(counts["surfaces"], 4);
  EXPECT_EQ(counts["floors"], 1);
  EXPECT_EQ(counts["cutouts"], 1);

  // Dragged in the plan, the corners keep their level's height and land where the pointer
  // let go (a drag that followed the pointer's ray lifted them off the floor).
  for (const Vector3 to : {Vector3(4.5f, 0, 3.5f), Vector3(3.7f, 0, 2.3f)}) {
    bool found = false;
    for (const auto& [id, corner] : scene.host().house().cornerList) {
      if (Vector3::Distance(corner->position, to) < 0.01f) found = true;
    }
    EXPECT_TRUE(found) << "no corner at " << to.x << ", " << to.y << ", " << to.z;
  }

  auto* revived = engine::SceneObject::Create("Revived")->AddComponent<House::HouseModel>();
  revived->houseJson = ReadJson(saved).dump();
  revived->OnJsonLoaded();
  EXPECT_EQ(revived->floorList.Count(), 1u);
  ASSERT_EQ(revived->floorList.begin()->second->getCutouts().size(), 1u);
}

// A press on the panel goes to its button, not through to the plan behind it.
TEST_F(BuilderSceneHostTest, APanelPressChangesTheFieldAndPlacesNoWall) {
  House::BuilderSceneHost scene;
  std::string error;
  ASSERT_TRUE(scene.Open("", &error)) << error;
  const Json script = {{"steps",
                        {{{"panel", "Walls"}},
                         {{"panel", "+"}, {"row", "Wall thickness"}},
                         {{"panel", "+"}, {"row", "Wall thickness"}}}}};
  const float before = scene.host().proxy().defaultWallThickness;
  ASSERT_TRUE(scene.RunScript(script, Frame, &error)) << error;
  EXPECT_NEAR(scene.host().proxy().defaultWallThickness, before + 0.2f, 1e-4f);
  EXPECT_EQ(scene.host().house().cornerList.Count(), 0u) << "a panel press reached the plan";
  const Json map = scene.Map();
  EXPECT_EQ(map["state"], "Walls");
}

// While a hole is drawn its outline and the hover lines are scene objects on the guides'
// layer, in the guide colours; the main camera leaves that layer to the guides' camera.
TEST_F(BuilderSceneHostTest, AHoleInProgressIsDrawnAsLinesOverTheHouse) {
  House::BuilderSceneHost scene;
  std::string error;
  ASSERT_TRUE(scene.Open("", &error)) << error;
  ASSERT_TRUE(scene.RunScript(Until("panel", "Finish hole"), Frame, &error)) << error;
  const auto& colours = scene.host().proxy().colors;
  EXPECT_EQ(colours.Highlighted, engine::Color(0, 1, 1, 1));
  size_t outline = 0, hover = 0;
  for (const auto& guide : scene.guides().shown().guides) {
    if (guide.kind != House::RecordingGuideDrawer::Kind::Line) continue;
    outline += guide.colour == colours.Highlighted ? 1 : 0;
    hover += guide.colour == colours.Selected ? 1 : 0;
  }
  EXPECT_GE(outline, 4u) << "three sides and the closing line";
  EXPECT_EQ(hover, 2u) << "from the hover point to both ends";
  size_t lines = 0;
  engine::Transform* root = scene.guides().root()->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    engine::SceneObject* object = root->GetChild(i)->sceneObject();
    if (!object->activeSelf() || object->GetComponent<engine::LineRenderer>() == nullptr) continue;
    EXPECT_EQ(object->layer(), House::SceneGuideDrawer::kLayer);
    ++lines;
  }
  EXPECT_GE(lines, outline + hover);
  EXPECT_FALSE(scene.host().camera()->DrawsLayer(House::SceneGuideDrawer::kLayer));
}

struct BadStep {
  std::string name;
  Json step;
  std::string message;
};

class BuilderSceneBadStepTest : public engine::testing::EngineTest,
                                public ::testing::WithParamInterface<BadStep> {};

TEST_P(BuilderSceneBadStepTest, IsRefusedWithItsIndexAndReason) {
  House::BuilderSceneHost scene;
  std::string error;
  ASSERT_TRUE(scene.Open("", &error)) << error;
  const Json script = {{"steps", {{{"panel", "Move walls"}}, GetParam().step}}};
  EXPECT_FALSE(scene.RunScript(script, Frame, &error));
  EXPECT_NE(error.find("step 1: " + GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BuilderSceneBadStepTest,
    ::testing::Values(
        BadStep{"DragWithoutAHandle",
                {{"mouse_drag", {1, 0, 1}}, {"to", {2, 0, 2}}},
                "no handle under the pointer"},
        BadStep{"PanelButtonMissing", {{"panel", "Merge edges"}}, "the panel has no button"},
        BadStep{"ClickWithAThirdButton",
                {{"mouse_click", {1, 0, 1}}, {"button", 2}},
                "\"button\" is not 0 or 1"},
        BadStep{"KeyOtherThanSpace", {{"key", "escape"}}, "\"key\" is not \"space\""},
        BadStep{"MoveNotAPoint", {{"mouse_move", "here"}}, "\"mouse_move\" is not [x, y, z]"}),
    qv::test::CaseName{});

// The command draws the builder for a screenshot; without it, pointer steps are refused
// (exit 2, nothing written) instead of being skipped.
TEST_F(BuilderSceneHostTest, TheCommandWritesTheScreenshotAndRefusesPointerStepsUndrawn) {
  qv::test::TempDir dir;
  const std::string script = std::string(QV_SOURCE_DIR) + "/scenarios/house/drawn-room.json";
  const std::string picture = (dir.path() / "plan.png").string();
  const std::string out = (dir.path() / "house.json").string();
  ASSERT_EQ(qv::test::RunHouseCommand({script, "--screenshot", picture, "--out", out}), 0);
  EXPECT_GT(std::filesystem::file_size(picture), 0u);
  EXPECT_EQ(ReadJson(out)["customCuouts"].size(), 1u);

  std::string errors;
  const std::string undrawn = (dir.path() / "undrawn.json").string();
  EXPECT_EQ(qv::test::RunHouseCommand({script, "--out", undrawn}, &errors), 2);
  EXPECT_NE(errors.find("needs the drawn builder"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(undrawn));
}

// The picture shows the plan: the handle's green and the outline's magenta on the house,
// the panel's light column at the right edge.
TEST_F(BuilderSceneHostTest, TheScreenShowsTheHandleTheHoleAndThePanel) {
  if (!engine::ScreenCapture::available()) GTEST_SKIP() << "no OpenGL renderer";
  House::BuilderSceneHost scene;
  std::string error;
  ASSERT_TRUE(scene.Open("", &error)) << error;
  ASSERT_TRUE(scene.RunScript(DrawnRoom(), Frame, &error)) << error;
  Frame();
  const engine::Raster picture = engine::ScreenCapture::CaptureScreenshotAsRaster();
  ASSERT_FALSE(picture.empty());
  size_t green = 0, magenta = 0;
  const int panelLeft = picture.width - static_cast<int>(House::BuilderInspector::kWidth);
  size_t panelLight = 0, panelAll = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.at(x, y);
      if (p[1] > 200 && p[0] < 60 && p[2] < 60) ++green;
      if (p[0] > 200 && p[1] < 60 && p[2] > 200) ++magenta;
      if (x >= panelLeft + 2) {
        ++panelAll;
        panelLight += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(green, 50u) << "the hole corner's handle";
  EXPECT_GT(magenta, 100u) << "the hole's outline";
  EXPECT_GT(panelLight, panelAll * 8 / 10) << "the panel";
}

}  // namespace
}  // namespace Quorvanta::Tests
