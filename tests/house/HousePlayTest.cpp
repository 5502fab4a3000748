// The sample's house, end to end: served, launched, loaded, read back from the play report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class HouseModelPlayTest : public engine::testing::EngineTest {
 protected:
  static Json PlayReport() {
    const qv::test::PlayOutcome play = qv::test::PlaySample({"--report", "json"});
    EXPECT_EQ(play.exitCode, 0) << play.output;
    return Json::parse(play.output);
  }
};

TEST_F(HouseModelPlayTest, TheSampleRoomShellIsDrawnWithItsCollider) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = PlayReport();
  ASSERT_EQ(report["house"].size(), 1u);
  const Json& house = report["house"][0];
  EXPECT_EQ(house["object"], "Furnace room shell");
  EXPECT_EQ(house["mesh"], "Modular House");
  EXPECT_TRUE(house["collider"].get<bool>());
  EXPECT_EQ(house["walls"], 4);
  // The arched doorway and the side window.
  EXPECT_EQ(house["openings"], 2);
  EXPECT_GT(house["vertices"].get<int>(), 0);
  // The slab with its round register and return-air hole, the gable roof, the steps.
  EXPECT_EQ(house["floors"], 1);
  EXPECT_EQ(house["holes"], 2);
  EXPECT_EQ(house["roofs"], 1);
  EXPECT_EQ(house["stairs"], 1);
  ASSERT_TRUE(house["floor_under_camera"].is_number());
  EXPECT_NEAR(house["floor_under_camera"].get<float>(), 0.1f, 1e-4f);
  // The walls' plaster and siding, and the floor's own material.
  ASSERT_EQ(house["submeshes"].size(), 3u);
  EXPECT_EQ(house["submeshes"][0]["material"], "Plaster");
  EXPECT_EQ(house["submeshes"][1]["material"], "Siding");
  EXPECT_EQ(house["submeshes"][2]["material"], "Floor");
  int triangles = 0;
  for (const Json& submesh : house["submeshes"])
    triangles += submesh["triangles"].get<int>();
  EXPECT_EQ(house["triangles"], triangles);
  // The roof's eaves stand 0.3 beyond the 3 m walls on each side.
  EXPECT_NEAR(house["bounds"]["max"]["x"].get<float>() - house["bounds"]["min"]["x"].get<float>(),
              3.6f, 1e-4f);
  // The ridge 1.2 above the walls' tops.
  EXPECT_NEAR(house["bounds"]["max"]["y"].get<float>(), 3.6f, 1e-4f);
}

}  // namespace
}  // namespace Quorvanta::Tests
