// The stand-in authoring host: a script builds a room, its house JSON revives.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HouseCommand.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/EdgeLoop.h"
#include "house/Floor.h"
#include "house/HouseLimits.h"
#include "house/HouseModel.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/builder/AuthoringHost.h"
#include "house/builder/BuilderHandles.h"
#include "house/builder/EditorHouseView.h"
#include "house/builder/GuideDrawer.h"
#include "house/builder/ModHsEditProxy.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/HouseCommandRun.h"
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
      {R"({"steps":[{"hole":"polygon"}]})", "step 0: a hole is cut in the state ModFloorEditState"},
      {R"({"steps":[{"state":"ModFloorEditState"},{"hole":"circle"}]})",
       "step 1: no floor is selected"},
      {R"({"steps":[{"state":"ModFloorEditState"},{"hole":"square"}]})", "step 1: \"hole\""},
      {R"({"steps":[{"drag":[1,0,1],"to":[2,0,2]}]})",
       "step 0: no handle at 1, 1 (handles at: none)"},
      {R"({"steps":[{"drag":[1,0,1]}]})", "step 0: \"drag\" and \"to\""},
      {R"({"steps":[{"state":"ModPlaceWallState"},{"set":"Height","value":2}]})",
       "step 1: the inspector shows no field \"Height\" (it shows: Wall thickness)"},
      {R"({"steps":[{"set":"Wall thickness","value":"thick"}]})", "step 0: \"set\" needs"},
      {R"({"steps":[{"state":"ModMoveWallState"},{"press":"Merge edges"}]})",
       "step 1: the inspector has no button \"Merge edges\""},
      {R"({"steps":[{"camera":[0,1,-5]}]})", "step 0: \"camera\" and \"look\""},
  };
  for (const Case& c : cases) {
    House::AuthoringHost host;
    std::string error;
    ASSERT_TRUE(host.Open("", &error));
    EXPECT_FALSE(host.RunScript(Json::parse(c.script), &error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The bundled tour drives every state through pointer steps: the inspector's fields change
// what is built, the handles of a selected corner, roof slope line and staircase follow
// the pointer when dragged, and hovering a roof's middle highlights it.
TEST_F(HouseBuilderHostTest, TheTourDragsHandlesAndSetsInspectorFields) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/house/builder-tour.json");
  std::stringstream text;
  text << in.rdbuf();
  const Json script = Json::parse(text.str());
  // The tour up to its first step into `state`.
  const auto upTo = [&script](const std::string& state) {
    Json part = script;
    Json& steps = part["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].value("state", "") == state) {
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i), steps.end());
        break;
      }
    }
    return part;
  };
  using Kind = House::RecordingGuideDrawer::Kind;
  const auto drawn = [](House::AuthoringHost& host, Kind kind, const engine::Vector3& at,
                        const engine::Color& colour) {
    for (const auto& guide : host.view().recorded().guides) {
      if (guide.kind == kind && guide.colour == colour && !guide.points.empty() &&
          engine::Vector3::Distance(guide.points[0], at) < 1e-4f)
        return true;
    }
    return false;
  };

  // Before the roof is edited: hovering its middle highlights it and shows no handle yet.
  {
    House::AuthoringHost host;
    std::string error;
    ASSERT_TRUE(host.Open("", &error)) << error;
    Json part = upTo("PlaceStairsState");
    Json& steps = part["steps"];
    while (steps.back().contains("drag") || steps.back().contains("draw") ||
           steps.back().contains("click"))
      steps.erase(steps.end() - 1);
    ASSERT_TRUE(host.RunScript(part, &error)) << error;
    host.view().recorded().guides.clear();
    host.HoverMouseOver({{2, 100, 0}, {0, -1, 0}});
    EXPECT_TRUE(drawn(host, Kind::Sphere, {2, 0, 0}, host.proxy().colors.Highlighted));
    EXPECT_TRUE(host.handles().handles().empty());
  }

  House::AuthoringHost host;
  std::string error;
  ASSERT_TRUE(host.Open("", &error)) << error;
  ASSERT_TRUE(host.RunScript(script, &error)) << error;
  House::HouseModel& house = host.house();
  for (const auto& [id, wall] : house.surfaceList)
    EXPECT_FLOAT_EQ(wall->thickness, 0.3f) << "wall " << id;
  ASSERT_EQ(house.floorList.Count(), 1u);
  EXPECT_FLOAT_EQ(house.floorList.begin()->second->extrudeDownAmount, 0.2f);
  EXPECT_EQ(house.floorList.begin()->second->getCutouts().size(), 2u);
  // The dragged corner went where the pointer let go, and the wall's top corner with it.
  EXPECT_EQ(house.getCornerByPosition({4, 0, 3}), nullptr);
  ASSERT_NE(house.getCornerByPosition({4.5f, 0, 3.2f}), nullptr);
  EXPECT_NE(house.getCornerByPosition({4.5f, 2.4f, 3.2f}), nullptr);
  ASSERT_EQ(house.roofList.size(), 1u);
  const auto& line = *house.roofList.front()->SlopeChangeLines.front();
  // Offsets that put the front-left handle where it was let go, (-0.8, 0, -0.9), from a
  // left point at the origin and a roof facing -z.
  EXPECT_NEAR(line.frontLeftOffset.x, 0.8f, 1e-4f);
  EXPECT_NEAR(line.frontLeftOffset.z, 0.9f, 1e-4f);
  ASSERT_EQ(house.StairCases.size(), 1u);
  EXPECT_EQ(house.StairCases.front()->startPoint, engine::Vector3(1.3f, 0, 2.8f));
  EXPECT_FLOAT_EQ(house.StairCases.front()->stairWidth, 0.9f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  // Back in the floor state with the floor selected, its finished holes show their outlines.
  ASSERT_TRUE(host.changeState("ModFloorEditState"));
  host.buttonUp(0, {{2, 100, 1.5f}, {0, -1, 0}});
  host.view().recorded().guides.clear();
  host.GuideStep();
  EXPECT_TRUE(drawn(host, Kind::Line, {0.5f, 0, 0.5f}, host.proxy().colors.Selected));
}

// Seen from the side through the host's camera, the tour's pointer picks the facing edges of
// two walls standing in a line, "Merge edges" joins them into one edge halfway between, and
// a click on that edge and "Unmerge edge" give each wall its own again.
TEST_F(HouseBuilderHostTest, TheTourMergesTwoWallEdgesPickedFromTheSideAndUnmergesThem) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/house/builder-tour.json");
  std::stringstream text;
  text << in.rdbuf();
  const Json script = Json::parse(text.str());
  // The tour up to the press of `button`, that press included.
  const auto through = [&script](const std::string& button) {
    Json part = script;
    Json& steps = part["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].value("press", "") == button) {
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, steps.end());
        break;
      }
    }
    return part;
  };
  // The edges of the walls standing at z = 8 that lie at x, as segment ids per wall.
  const auto edgesAt = [](House::HouseModel& house, float x) {
    std::vector<int32_t> ids;
    for (const auto& [id, wall] : house.surfaceList) {
      for (const int32_t edge : wall->edges) {
        const auto segment = house.segmentList.at(edge);
        const engine::Vector3 a = segment->getStartCorner()->position;
        const engine::Vector3 b = segment->getEndCorner()->position;
        if (std::abs(a.z - 8) < 1e-4f && std::abs(a.x - x) < 1e-4f && std::abs(b.x - x) < 1e-4f &&
            a.y != b.y)
          ids.push_back(edge);
      }
    }
    return ids;
  };
  {
    House::AuthoringHost host;
    std::string error;
    ASSERT_TRUE(host.Open("", &error)) << error;
    ASSERT_TRUE(host.RunScript(through("Merge edges"), &error)) << error;
    const std::vector<int32_t> merged = edgesAt(host.house(), 4.25f);
    ASSERT_EQ(merged.size(), 2u) << "both walls end on the merged edge";
    EXPECT_EQ(merged[0], merged[1]);
    EXPECT_TRUE(edgesAt(host.house(), 4.0f).empty());
    EXPECT_TRUE(edgesAt(host.house(), 4.5f).empty());
  }
  House::AuthoringHost host;
  std::string error;
  ASSERT_TRUE(host.Open("", &error)) << error;
  ASSERT_TRUE(host.RunScript(script, &error)) << error;
  const std::vector<int32_t> apart = edgesAt(host.house(), 4.25f);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_NE(apart[0], apart[1]) << "each wall has an edge of its own again";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A script selects the room's floor, starts a hole there and draws four corners: while it
// is drawn the guides show its outline and the lines to the hover point; space finishes it,
// and the house written out revives with the hole in its floor.
TEST_F(HouseBuilderHostTest, AScriptCutsAHoleThatTheRevivedHouseKeeps) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/house/floor-hole.json");
  std::stringstream text;
  text << in.rdbuf();
  Json script = Json::parse(text.str());
  Json& steps = script["steps"];
  ASSERT_EQ(steps[steps.size() - 2], Json({{"space", true}}));
  // Everything up to the finishing space, then the host's guide step.
  Json drawing = script;
  drawing["steps"].erase(drawing["steps"].end() - 2, drawing["steps"].end());
  House::AuthoringHost host;
  std::string error;
  ASSERT_TRUE(host.Open("", &error)) << error;
  ASSERT_TRUE(host.RunScript(drawing, &error)) << error;
  host.GuideStep();
  using Kind = House::RecordingGuideDrawer::Kind;
  const auto& colours = host.proxy().colors;
  const auto has = [&host](engine::Vector3 a, engine::Vector3 b, const engine::Color& colour) {
    for (const auto& guide : host.view().recorded().guides) {
      if (guide.kind == Kind::Line && guide.colour == colour && guide.points.size() == 2 &&
          ((guide.points[0] == a && guide.points[1] == b) ||
           (guide.points[0] == b && guide.points[1] == a)))
        return true;
    }
    return false;
  };
  EXPECT_TRUE(has({1, 0, 1}, {2, 0, 1}, colours.Highlighted)) << "the outline's first side";
  EXPECT_TRUE(has({1, 0, 1}, {1, 0, 2}, colours.Highlighted)) << "closed back to the start";
  EXPECT_TRUE(has({1, 0, 2}, {1, 0, 2}, colours.Selected)) << "the hover on the last point";

  host.space();
  EXPECT_EQ(host.Counts()["cutouts"], 1);
  const auto written = host.WriteHouseJson(&error);
  ASSERT_TRUE(written) << error;
  auto* revived = engine::SceneObject::Create("Revived")->AddComponent<House::HouseModel>();
  revived->houseJson = *written;
  revived->OnJsonLoaded();
  ASSERT_EQ(revived->floorList.Count(), 1u);
  ASSERT_EQ(revived->CustomCutouts.size(), 1u);
  const auto& cutouts = revived->floorList.begin()->second->getCutouts();
  ASSERT_EQ(cutouts.size(), 1u);
  EXPECT_EQ(cutouts.front()->getCorners().size(), 4u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  // The command runs the whole script and writes the same house.
  qv::test::TempDir dir;
  const std::string out = (dir.path() / "hole-house.json").string();
  ASSERT_EQ(qv::test::RunHouseCommand(
                {std::string(QV_SOURCE_DIR) + "/scenarios/house/floor-hole.json", "--out", out}),
            0);
  std::ifstream kept(out);
  std::stringstream keptText;
  keptText << kept.rdbuf();
  auto* again = engine::SceneObject::Create("Again")->AddComponent<House::HouseModel>();
  again->houseJson = keptText.str();
  again->OnJsonLoaded();
  EXPECT_EQ(again->CustomCutouts.size(), 1u);
}

TEST_F(HouseBuilderHostTest, TheCommandWritesTheRoomAndRefusesABadScript) {
  qv::test::TempDir dir;
  const std::string out = (dir.path() / "room-house.json").string();
  ASSERT_EQ(qv::test::RunHouseCommand(
                {std::string(QV_SOURCE_DIR) + "/scenarios/house/room.json", "--out", out}),
            0);
  EXPECT_TRUE(std::filesystem::exists(out));
  const std::string bad = (dir.path() / "bad.json").string();
  std::ofstream(bad) << R"({"steps":[{"state":"Nowhere"}]})";
  const std::string nothing = (dir.path() / "nothing.json").string();
  EXPECT_EQ(qv::test::RunHouseCommand({bad, "--out", nothing}), 2);
  EXPECT_FALSE(std::filesystem::exists(nothing));
  EXPECT_EQ(qv::test::RunHouseCommand({bad, "--house", (dir.path() / "missing.json").string()}), 2);
}

// A house file that names records it does not hold, or holds more than the limits allow,
// is refused with a message naming the record; the room it came from opens.
TEST_F(HouseBuilderHostTest, TheCommandRefusesHousesWithDanglingIdsOrPastTheLimits) {
  qv::test::TempDir dir;
  const std::string room = (dir.path() / "room-house.json").string();
  ASSERT_EQ(qv::test::RunHouseCommand(
                {std::string(QV_SOURCE_DIR) + "/scenarios/house/room.json", "--out", room}),
            0);
  std::ifstream in(room);
  const Json written = Json::parse(in);
  const std::string script = (dir.path() / "open.json").string();
  std::ofstream(script) << R"({"steps":[]})";
  const auto first = [](const Json& list) { return list.begin().key(); };
  const std::string wall = first(written["surfaceList"]);
  const std::string segment = first(written["segmentList"]);
  const std::string corner = first(written["cornerList"]);
  const std::string floor = first(written["floorList"]);

  struct Case {
    std::string name;
    std::function<void(Json&)> damage;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"segment names a missing corner", [&](Json& h) { h["segmentList"][segment]["end"] = 9999; },
       "segment " + segment + " names corner 9999"},
      {"wall names a missing edge", [&](Json& h) { h["surfaceList"][wall]["edges"][2] = 9998; },
       "wall " + wall + " names edge 9998"},
      {"wall with three edges", [&](Json& h) { h["surfaceList"][wall]["edges"].erase(0); },
       "wall " + wall + " has 3 edges"},
      {"segment names a missing wall",
       [&](Json& h) { h["segmentList"][segment]["surfaceConnectors"].push_back(9997); },
       "names wall 9997"},
      {"corner names a missing segment",
       [&](Json& h) { h["cornerList"][corner]["segmentConnectors"].push_back(9996); },
       "corner " + corner + " names segment 9996"},
      {"corner bound to a missing corner",
       [&](Json& h) { h["cornerList"][corner]["BoundConnections"] = {9995}; }, "names corner 9995"},
      {"floor names a missing corner",
       [&](Json& h) { h["floorList"][floor]["cornerIDs"].push_back(9994); },
       "floor " + floor + " names corner 9994"},
      {"an arch of a million segments",
       [&](Json& h) {
         h["surfaceList"][wall]["myArches"] = {
             {{"LerpPosition", 0.5}, {"Width", 1.0}, {"Height", 1.0}, {"SegmentCount", 1000000}}};
       },
       "1000000 segments, more than the limit of 256"},
      {"more corners than the limit", [](Json&) { House::HouseLimits::Current().maxCorners = 4; },
       "8 corners, more than the limit of 4"},
      {"more walls than the limit", [](Json&) { House::HouseLimits::Current().maxWalls = 3; },
       "4 walls, more than the limit of 3"},
      {"more staircases than the limit",
       [](Json& h) {
         House::HouseLimits::Current().maxStairs = 1;
         h["stairs"] = Json::array({Json::object({{"UID", 90}}), Json::object({{"UID", 91}})});
       },
       "2 staircases, more than the limit of 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    House::HouseLimits::Current() = {};
    Json house = written;
    c.damage(house);
    const std::string file = (dir.path() / "house.json").string();
    std::ofstream(file, std::ios::trunc) << house.dump();
    std::string errors;
    EXPECT_EQ(qv::test::RunHouseCommand({script, "--house", file}, &errors), 2);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  House::HouseLimits::Current() = {};
  std::string errors;
  EXPECT_EQ(qv::test::RunHouseCommand({script, "--house", room}, &errors), 0) << errors;
}

}  // namespace
}  // namespace Quorvanta::Tests
