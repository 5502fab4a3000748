// In "quorvanta play" with the mouse, the object the pointer rests on gets the rig camera's
// screen-space outline (drawn in tests/interaction/HighlightCameraDrawTest.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "interaction/HighlightCamera.h"
#include "interaction/HighlightEffect.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CubeMesh.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using InteractionSystem::HighlightCamera;
using InteractionSystem::HighlightsFX;

// A learner step of this test: the rig's camera outlines the object at the argument's path
// (its renderers are the outline effect's, and the effect is on), or, for null, nothing.
App::LearnerOutcome CheckOutline(const App::LearnerSteps::Json& argument,
                                 const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return {false, "no main camera"};
  auto* fx = camera->sceneObject()->GetComponent<HighlightsFX>();
  if (camera->sceneObject()->GetComponent<HighlightCamera>() == nullptr || fx == nullptr)
    return {false, "the main camera draws no outline"};
  std::string state = fx->enabled() ? "on:" : "off:";
  for (const auto& renderer : fx->objectRenderers)
    state += " " + (renderer ? renderer->sceneObject()->name() : std::string("(gone)"));
  if (argument.is_null()) return {!fx->enabled() && fx->objectRenderers.empty(), state};
  engine::SceneObject* object = App::LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const bool outlined =
      fx->enabled() && fx->objectRenderers.size() == 1 &&
      fx->objectRenderers.front().get() == object->GetComponent<engine::Renderer>();
  return {outlined, state};
}
const App::LearnerSteps::Registrar checkOutline("check_outline", {false, &CheckOutline, {}});

// The screen rectangle (x0, y0, x1, y1; pixels from the bottom left) that holds `bounds`
// seen by `camera`.
std::array<float, 4> ScreenRect(const engine::Camera& camera, const engine::Bounds& bounds) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    const engine::Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                            (corner & 4) ? hi.z : lo.z);
    const engine::Vector3 s = camera.WorldToScreenPoint(p);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1, y1};
}

// A learner step of this test: the screen rectangle (x0 y0 x1 y1, pixels from the bottom
// left) that holds the world bounds of the renderer at the argument's path, seen by the
// main camera.
App::LearnerOutcome ScreenBox(const App::LearnerSteps::Json& argument,
                              const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::Camera* camera = engine::Camera::main();
  engine::SceneObject* object = App::LearnerPointer::FindObject(argument.get<std::string>());
  auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  if (camera == nullptr || renderer == nullptr) return {false, "no camera or no renderer"};
  const engine::Bounds bounds = renderer->bounds();
  const auto [x0, y0, x1, y1] = ScreenRect(*camera, bounds);
  std::ostringstream box;
  box << x0 << " " << y0 << " " << x1 << " " << y1;
  return {bounds.extents.x > 0.0f && x1 > x0 && y1 > y0, box.str()};
}
const App::LearnerSteps::Registrar screenBox("screen_box", {false, &ScreenBox, {}});

// A learner step of this test: a dark box without a collider between the main camera and the
// object at the argument's path, hiding the left 40 % of the object's screen box halfway to
// it (the pointer still reaches the object's centre). Its result: the object's screen box
// (x0 y0 x1 y1, pixels from the bottom left) and the right edge of the part the box hides.
App::LearnerOutcome OccludeLeft(const App::LearnerSteps::Json& argument,
                                const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::Camera* camera = engine::Camera::main();
  engine::SceneObject* object = App::LearnerPointer::FindObject(argument.get<std::string>());
  auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  if (camera == nullptr || renderer == nullptr) return {false, "no camera or no renderer"};
  const engine::Bounds bounds = renderer->bounds();
  const auto [x0, y0, x1, y1] = ScreenRect(*camera, bounds);
  const float depth = camera->WorldToScreenPoint(bounds.center).z * 0.5f;
  const float w = x1 - x0, h = y1 - y0, yMid = (y0 + y1) * 0.5f;
  const auto at = [&](float x, float y) {
    return camera->ScreenToWorldPoint(engine::Vector3(x, y, depth));
  };
  const float width = (at(x0 + 0.4f * w, yMid) - at(x0, yMid)).magnitude();
  const float height = (at(x0, y1 + 0.1f * h) - at(x0, y0 - 0.1f * h)).magnitude();
  engine::SceneObject* box = engine::SceneObject::Create("Occluder");
  box->transform()->position(at(x0 + 0.2f * w, yMid));
  box->transform()->rotation(camera->transform()->rotation());
  box->transform()->localScale(engine::Vector3(width, height, 0.01f));
  box->AddComponent<engine::MeshFilter>()->sharedMesh(qv::test::CubeMesh());
  engine::Material* dark = engine::Material::Create("Unlit/Color");
  dark->color(engine::Color(0.1f, 0.1f, 0.1f, 1));
  box->AddComponent<engine::MeshRenderer>()->sharedMaterial(dark);
  std::ostringstream cover;
  cover << x0 << " " << y0 << " " << x1 << " " << y1 << " " << x0 + 0.4f * w;
  return {true, cover.str()};
}
const App::LearnerSteps::Registrar occludeLeft("occlude_left", {false, &OccludeLeft, {}});

// A pixel of the outline: orange (red over green over a little blue), also where the tour's
// shade darkens it; the room is grey, and the hovered door is tinted away from orange.
bool Orange(const engine::Color& c) {
  return c.r - c.b > 0.15f && c.r > 1.2f * c.g && c.g > 1.5f * c.b;
}

engine::Texture2D* Picture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return engine::Texture2D::Decode(bytes);
}

// A pixel of the hidden geometry's colour (1, 0.74, 0.36), also under the tour's shade.
bool ObscuredGeometry(const engine::Color& c) {
  return c.r > 0.3f && std::abs(c.g / c.r - 0.74f) < 0.06f && std::abs(c.b / c.r - 0.36f) < 0.08f;
}

class PlaySelectionOutlineTest : public engine::testing::EngineTest {};

TEST_F(PlaySelectionOutlineTest, TheHoveredDoorPanelIsOutlinedInThePicture) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-door-outline");
  const std::string plain = (dir / "plain.png").string(), hovered = (dir / "hovered.png").string();
  const auto outcome = qv::test::PlaySampleLearner(
      dir.path(), R"([{"wait": 2}, {"screenshot": ")" + plain +
                      R"("}, {"hover": "/Furnace/Door panel", "seconds": 2},)" +
                      R"( {"screen_box": "/Furnace/Door panel"}, {"screenshot": ")" + hovered +
                      R"("}])");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  ASSERT_EQ(learner.size(), 5u);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::istringstream(learner[3]["result"].get<std::string>()) >> x0 >> y0 >> x1 >> y1;
  engine::Texture2D* before = Picture(plain);
  engine::Texture2D* after = Picture(hovered);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(before->width(), after->width());
  // The outline: pixels orange only once the door is hovered. Each lies near the door's
  // box, and they frame its left, right and top edges (the bottom lies under the bar).
  const float margin = 24.0f, band = 0.15f * std::min(x1 - x0, y1 - y0);
  int outline = 0, stray = 0, left = 0, right = 0, top = 0;
  for (int y = 0; y < after->height(); ++y) {
    for (int x = 0; x < after->width(); ++x) {
      if (!Orange(after->GetPixel(x, y)) || Orange(before->GetPixel(x, y))) continue;
      if (x < x0 - margin || x > x1 + margin || y < y0 - margin || y > y1 + margin) {
        ++stray;
        continue;
      }
      ++outline;
      left += x < x0 + band;
      right += x > x1 - band;
      top += y > y1 - band;
    }
  }
  EXPECT_GT(outline, 1000) << "box " << x0 << " " << y0 << " " << x1 << " " << y1;
  EXPECT_EQ(stray, 0);
  EXPECT_GT(left, 100);
  EXPECT_GT(right, 100);
  EXPECT_GT(top, 100);
}

// A box before the door's left part: once the door is hovered, what the box hides of it shows
// in the hidden-geometry colour, over the box and nowhere else; the shown part is untinted.
TEST_F(PlaySelectionOutlineTest, WhatHidesTheHoveredDoorShowsItInTheObscuredColour) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-door-obscured");
  const std::string plain = (dir / "plain.png").string(), hovered = (dir / "hovered.png").string();
  const auto outcome = qv::test::PlaySampleLearner(
      dir.path(), R"([{"wait": 2}, {"occlude_left": "/Furnace/Door panel"}, {"wait": 0.1},)"
                  R"( {"screenshot": ")" +
                      plain +
                      R"("}, {"hover": "/Furnace/Door panel", "seconds": 2}, {"screenshot": ")" +
                      hovered + R"("}])");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  ASSERT_EQ(learner.size(), 6u);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, hiddenX1 = 0;
  std::istringstream(learner[1]["result"].get<std::string>()) >> x0 >> y0 >> x1 >> y1 >> hiddenX1;
  engine::Texture2D* before = Picture(plain);
  engine::Texture2D* after = Picture(hovered);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  // Inside the door's box: the hidden part, and the middle of the shown part (the door's
  // sides slant in the view, so the outline's soft edge reaches into the box's corners).
  const int inset = 8;
  int hidden = 0, shown = 0;
  for (int y = static_cast<int>(y0) + inset; y < static_cast<int>(y1) - inset; ++y) {
    for (int x = static_cast<int>(x0) + inset; x < static_cast<int>(x1) - inset; ++x) {
      if (!ObscuredGeometry(after->GetPixel(x, y)) || ObscuredGeometry(before->GetPixel(x, y)))
        continue;
      if (x < hiddenX1 - 2) {
        ++hidden;
      } else if (x > hiddenX1 + inset && x < hiddenX1 + 0.6f * (x1 - hiddenX1)) {
        ++shown;
      }
    }
  }
  EXPECT_GT(hidden, 2000) << "box " << x0 << " " << y0 << " " << x1 << " " << y1;
  EXPECT_EQ(shown, 0);
}

TEST_F(PlaySelectionOutlineTest, TheObjectThePointerRestsOnIsOutlined) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-selection-outline");
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), R"([
    {"wait": 2}, {"check_outline": null},
    {"hover": "/Furnace/Door panel", "seconds": 2}, {"check_outline": "/Furnace/Door panel"}])",
                                                   {"--pointer", "mouse"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output);
  int checks = 0;
  for (const auto& step : report["learner"]) {
    if (step["kind"] != "check_outline") continue;
    ++checks;
    EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
  }
  EXPECT_EQ(checks, 2);
}

}  // namespace
}  // namespace Quorvanta::Tests
