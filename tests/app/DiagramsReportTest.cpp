// The sample's "Wiring" diagram: its value, dial and probe overlays in the play report.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/DiagramsReport.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class PropertyOverlaySampleTest : public engine::testing::EngineTest {
 protected:
  // The JSON report of "quorvanta play" on the sample store with these learner steps.
  Json Play(const std::string& steps) {
    const qv::test::PlayOutcome outcome = qv::test::PlaySampleLearner(folder_.path(), steps);
    EXPECT_EQ(outcome.exitCode, 0);
    return Json::parse(outcome.output);
  }

  // The report's overlay entry `id` of the sample diagram, null when missing.
  static Json Overlay(const Json& report, const std::string& id) {
    for (const Json& diagram : report["diagrams"]) {
      if (diagram["id"] != "ui-wiring-diagram") continue;
      for (const Json& overlay : diagram["overlays"]) {
        if (overlay["id"] == id) return overlay;
      }
    }
    return nullptr;
  }

  // The sample's two overlays show these texts and angles, switched on.
  static void ExpectSampleOverlays(const Json& report, const std::string& secondary,
                                   float dialAngle) {
    const Json value = Overlay(report, "ui-wiring-value-secondary");
    ASSERT_FALSE(value.is_null()) << report["diagrams"].dump();
    EXPECT_EQ(value["kind"], "value");
    EXPECT_EQ(value["text"], secondary);
    EXPECT_TRUE(value["shown"].get<bool>());
    EXPECT_EQ(value["square"], Json::array({0.0, 17.0}));
    const Json dial = Overlay(report, "ui-wiring-dial-inducer");
    ASSERT_FALSE(dial.is_null()) << report["diagrams"].dump();
    EXPECT_EQ(dial["kind"], "dial");
    EXPECT_EQ(dial["text"], "");
    EXPECT_NEAR(dial["angle"].get<float>(), dialAngle, 0.05f);
    EXPECT_TRUE(dial["shown"].get<bool>());
  }

  // The probe icon `id` is reported shown or hidden; shown with this picture's tag.
  static void ExpectProbe(const Json& report, const std::string& id, const std::string& picture) {
    const Json probe = Overlay(report, id);
    ASSERT_FALSE(probe.is_null()) << id;
    EXPECT_EQ(probe["kind"], "probe");
    EXPECT_EQ(probe["shown"].get<bool>(), !picture.empty()) << id;
    if (!picture.empty()) {
      EXPECT_EQ(probe["text"], "<sprite=\"Probes\" name=\"" + picture + "\">") << id;
    }
  }

  qv::test::TempDir folder_{"qv-diagram-overlays"};
};

// The control transformer steps 120 V down to 24 V; the inducer motor draws 1 A, the middle
// of its 0 to 2 A dial, so the needle points straight up.
TEST_F(PropertyOverlaySampleTest, TheSampleShowsTheSecondaryAndTheInducersCurrentAfterTheLoad) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = Play(R"([{"open": "Wiring"}, {"wait": 1}])");
  ExpectSampleOverlays(report, "Secondary: 24.0 V", 0.0f);
  // No probe touches the circuit yet.
  for (const char* id : {"ui-wiring-probe-black", "ui-wiring-probe-red",
                         "ui-wiring-probe-black-free", "ui-wiring-probe-red-free"})
    ExpectProbe(report, id, "");

  std::ostringstream text;
  App::DiagramsReport::WriteText(report, text);
  EXPECT_NE(text.str().find("    value ui-wiring-value-secondary \"Secondary: 24.0 V\" at (0, 17), "
                            "0.0 degrees, shown\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("    dial ui-wiring-dial-inducer at (22, 12), 0.0 degrees, shown\n"),
            std::string::npos)
      << text.str();
}

// The multimeter reads 24 V across the stuck pressure switch and 0 V once it is replaced;
// the transformer's secondary and the inducer's current hold through both readings, while
// the igniter and the gas valve now draw from the secondary.
TEST_F(PropertyOverlaySampleTest, TheOverlaysHoldTheirValuesThroughTheFaultsReadings) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = Play(R"([
    {"click": "/Furnace/Door panel"},
    {"open_tool": "Multimeter"},
    {"drag_probe": {"tool": "Multimeter", "probe": "Black lead",
                    "to": "/Furnace/Pressure switch link/Terminal 1"}},
    {"drag_probe": {"tool": "Multimeter", "probe": "Red lead",
                    "to": "/Furnace/Pressure switch link/Terminal 2"}},
    {"read": "Multimeter"},
    {"click": "/Furnace/Pressure switch link"},
    {"wait": 3},
    {"read": "Multimeter"},
    {"open": "Wiring"}, {"wait": 1}])");
  std::vector<std::string> readings;
  for (const Json& step : report["learner"]) {
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
    if (step["kind"] == "read") readings.push_back(step["result"].get<std::string>());
  }
  EXPECT_EQ(readings, (std::vector<std::string>{"24V", "0V"}));
  ExpectSampleOverlays(report, "Secondary: 24.0 V", 0.0f);
  // The leads sit on the pressure switch's terminals: its bound probe icons show there.
  ExpectProbe(report, "ui-wiring-probe-black", "BlackProbe");
  ExpectProbe(report, "ui-wiring-probe-red", "RedProbe");
  EXPECT_EQ(Overlay(report, "ui-wiring-probe-black")["square"], Json::array({6.0, 4.0}));
  EXPECT_EQ(Overlay(report, "ui-wiring-probe-red")["square"], Json::array({11.0, 4.0}));
}

}  // namespace
}  // namespace Quorvanta::Tests
