// The sample's rating plate window: the image element and its overlays in the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class ImageElementReportTest : public engine::testing::EngineTest {
 protected:
  // The JSON report of "quorvanta play" on the sample store with these learner steps.
  Json Play(const std::string& steps) {
    const qv::test::PlayOutcome outcome = qv::test::PlaySampleLearner(folder_.path(), steps);
    // A wrong exit code is recorded without stopping, so the report is still parsed and the
    // caller's checks still run; output that is not JSON makes parse throw, which fails the test.
    EXPECT_EQ(outcome.exitCode, 0);
    return Json::parse(outcome.output);
  }

  // The fixture is built anew for each test, so each one plays in its own folder.
  qv::test::TempDir folder_{"qv-image-report"};
};

TEST_F(ImageElementReportTest, TheRatingPlateReportsItsPictureAndOverlays) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = Play(R"([{"open": "Rating plate"}, {"wait": 1}])");
  // Points into `report`, which must outlive it; the loop takes elements by reference so the
  // address is not that of a copy.
  const Json* plate = nullptr;
  for (const Json& element : report["ui"]["elements"]) {
    if (element["id"] == "picture-plate") plate = &element;
  }
  ASSERT_NE(plate, nullptr) << report["ui"]["elements"].dump();
  const Json& image = (*plate)["image"];
  EXPECT_EQ(image["url"], "{{content_root}}/images/rating-plate.png") << "no port in the report";
  EXPECT_EQ(image["picture"], Json::array({800, 600}));
  // The ratio is height over width: 600 / 800 = 0.75.
  EXPECT_FLOAT_EQ(image["aspect_ratio"].get<float>(), 0.75f);
  // 40 by 30 cells on 800 by 600 pixels makes each cell a square of 20 pixels.
  EXPECT_EQ(image["grid"], Json::array({40.0, 30.0}));
  // Stops the test on another count, because entries 0 and 1 are indexed below.
  ASSERT_EQ(image["overlays"].size(), 2u);
  const Json& text = image["overlays"][0];
  EXPECT_EQ(text["kind"], "TextOverlayElementData");
  EXPECT_EQ(text["label"], "120 V 60 Hz");
  // Anchors are fractions of the grid, not cells: column 5 of 40 gives 0.125, and row 21 of 30
  // gives 0.7 for the upper edge.
  EXPECT_FLOAT_EQ(text["anchor_min"][0].get<float>(), 5.0f / 40.0f);
  EXPECT_FLOAT_EQ(text["anchor_max"][1].get<float>(), 21.0f / 30.0f);
  EXPECT_EQ(image["overlays"][1]["kind"], "SpriteOverlayElementData");
}

}  // namespace
}  // namespace Quorvanta::Tests
