// The sample's effects in "quorvanta play": the control board's glow drawn around it, and the
// burner's flame, which burns once the learner's repair lets the furnace light.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderTexture.h"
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

// The flame's pixels in a small picture from a camera half a metre in front of it, looking
// at it: bright and red above blue, and there only while the flame's renderer draws (the
// wooden door panel behind the flame is red above blue too). Written to
// $QV_TEST_PICTURES/flame.png when set.
int FlamePixels(const engine::ParticleSystem& flame) {
  engine::SceneObject* eye = engine::SceneObject::Create("Flame camera");
  const engine::Vector3 at = flame.transform()->position() + engine::Vector3(0, 0.1f, 0);
  eye->transform()->position(at + engine::Vector3(0, 0, 0.5f));
  eye->transform()->LookAt(at);
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = engine::Color(0, 0, 0, 1);
  camera->nearClipPlane = 0.05f;
  camera->cullingMask = 1 << flame.sceneObject()->layer();
  camera->targetTexture = engine::RenderTexture::Create(160, 120);
  camera->Render();
  const engine::Raster picture = camera->targetTexture->contents();
  engine::Raster without = picture;
  if (auto* drawer = flame.sceneObject()->GetComponent<engine::ParticleSystemRenderer>()) {
    const bool was = drawer->enabled();
    drawer->enabled(false);
    camera->Render();
    without = camera->targetTexture->contents();
    drawer->enabled(was);
  }
  if (const char* folder = std::getenv("QV_TEST_PICTURES")) {
    const auto png = engine::ImageCodec::EncodePng(picture);
    std::ofstream(std::string(folder) + "/flame.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  engine::Object::DestroyImmediate(eye);
  int lit = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      const uint8_t* q = without.at(x, y);
      const bool drawn = p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
      lit += drawn && p[0] > 80 && p[0] > p[2] + 40;
    }
  }
  return lit;
}

// A learner step of these tests: the flame burns (argument true) or is out (false), in its
// state and in a picture of it.
App::LearnerOutcome CheckFlame(const App::LearnerSteps::Json& argument,
                               const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::ParticleSystem* flame = Flame();
  if (flame == nullptr) return {false, "no burner flame"};
  const int pixels = FlamePixels(*flame);
  // The scene gives the flame's fade and shrink as a gradient and a curve over the lifetime.
  const auto& fade = flame->colorOverLifetime.color;
  const auto& shrink = flame->sizeOverLifetime.size;
  const bool curves = fade.mode == 1 && fade.gradient != nullptr &&
                      fade.gradient->colorKeys.size() == 2 && shrink.mode == 1 &&
                      shrink.curve != nullptr && shrink.curve->length() == 2;
  const bool burning = flame->isPlaying() && flame->particleCount() > 0 && pixels > 100 && curves;
  const bool out = !flame->isPlaying() && flame->particleCount() == 0 && pixels == 0;
  const std::string state = "playing " + std::to_string(flame->isPlaying()) + ", " +
                            std::to_string(flame->particleCount()) + " particles, " +
                            std::to_string(pixels) + " flame pixels" +
                            (curves ? "" : ", no lifetime gradient and curve");
  return {argument.get<bool>() ? burning : out, state};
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
