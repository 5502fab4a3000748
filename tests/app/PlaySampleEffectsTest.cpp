// The sample's effects in "quorvanta play": the control board's glow drawn around it, and the
// burner's flame, which burns once the learner's repair lets the furnace light.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Raster.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "interaction/ShaderGlow.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

engine::ParticleSystem* Flame() {
  engine::SceneObject* o = engine::SceneObject::Find("Burner flame");
  return o != nullptr ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}

// A learner step of these tests: the flame burns (argument true) or is out (false).
App::LearnerOutcome CheckFlame(const App::LearnerSteps::Json& argument,
                               const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::ParticleSystem* flame = Flame();
  if (flame == nullptr) return {false, "no burner flame"};
  const bool burning = flame->isPlaying() && flame->particleCount() > 0;
  const std::string state = "playing " + std::to_string(flame->isPlaying()) + ", " +
                            std::to_string(flame->particleCount()) + " particles";
  return {burning == argument.get<bool>(), state};
}
const App::LearnerSteps::Registrar checkFlame("check_flame", {false, &CheckFlame, {}});

// A learner step of these tests: the control board glows; the screen with its glow copy
// shown differs from the screen without it only in a band around the board.
App::LearnerOutcome CheckGlow(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                              App::LearnerContext&) {
  engine::SceneObject* board = engine::SceneObject::Find("Control board");
  auto* glow = board != nullptr ? board->GetComponent<InteractionSystem::ShaderGlow>() : nullptr;
  if (glow == nullptr || !glow->highlighted || !glow->wireChild) return {false, "no glow on"};
  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  if (renderer == nullptr) return {false, "no OpenGL"};
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const engine::Raster lit = renderer->RenderScreen(w, h);
  glow->wireChild->SetActive(false);
  const engine::Raster plain = renderer->RenderScreen(w, h);
  glow->wireChild->SetActive(true);
  // The changed pixels and their box.
  int changed = 0, x0 = w, y0 = h, x1 = -1, y1 = -1, orange = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* a = lit.at(x, y);
      const uint8_t* b = plain.at(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 6) continue;
      ++changed;
      orange += a[0] > b[0] && a[0] - b[0] > a[2] - b[2];
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  const std::string box = std::to_string(changed) + " pixels in (" + std::to_string(x0) + "," +
                          std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
                          std::to_string(y1) + ")";
  // A rim, not a screen: some thousands of pixels, nearly all redder, in a box well inside
  // the screen.
  const bool rim = changed > 1000 && orange > changed * 9 / 10 && x0 > w / 10 && x1 < w * 9 / 10 &&
                   y0 > h / 10 && y1 < h * 9 / 10 && (x1 - x0) < w / 2 && (y1 - y0) < h / 2;
  return {rim, box};
}
const App::LearnerSteps::Registrar checkGlow("check_glow", {false, &CheckGlow, {}});

class PlaySampleEffectsTest : public engine::testing::EngineTest {};

TEST_F(PlaySampleEffectsTest, TheBoardGlowsAndTheFlameBurnsOnceTheSwitchIsReplaced) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-sample-effects");
  // The default learner's path up to the repair: the stuck switch keeps the burner out.
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), R"([
    {"wait": 2}, {"check_glow": null}, {"check_flame": false},
    {"click": "/Furnace/Door panel"},
    {"open_tool": "Multimeter"},
    {"drag_probe": {"tool": "Multimeter", "probe": "Black lead", "to": "/Furnace/Pressure switch link/Terminal 1"}},
    {"drag_probe": {"tool": "Multimeter", "probe": "Red lead", "to": "/Furnace/Pressure switch link/Terminal 2"}},
    {"read": "Multimeter", "expect": "24V"},
    {"check_flame": false},
    {"click": "/Furnace/Pressure switch link"},
    {"wait": 3},
    {"check_flame": true}])");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output);
  int checks = 0;
  for (const auto& step : report["learner"]) {
    const std::string kind = step["kind"];
    if (kind != "check_flame" && kind != "check_glow") continue;
    ++checks;
    EXPECT_TRUE(step["ok"].get<bool>()) << kind << ": " << step["result"];
  }
  EXPECT_EQ(checks, 4);
}

}  // namespace
}  // namespace Quorvanta::Tests
