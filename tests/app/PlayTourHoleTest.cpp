// The guided tour of the guide bar in "quorvanta play": each step's darkened overlay leaves its
// hole over the interface object the step names, in the laid-out rectangles and in the pixels
// the renderer draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"
#include "engine/render/Raster.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Find.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "guides/tours/InteractionHelperStep.h"
#include "guides/tours/TourHighlightView.h"
#include "guides/tours/TourStartup.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

namespace Tours = UI::ResourceUI::InteractionHelper;
using Controller = InteractionHelperController;

// The box a rectangle covers on the screen, in pixels from the lower left.
engine::Rect ScreenBox(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

std::string Box(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height)) + ")";
}

// The red channel at a pixel given from the lower left (the raster's rows run from the top).
int Red(const engine::Raster& r, int x, int y) {
  return r.at(x, r.height - 1 - y)[0];
}

// A learner step of these tests: the tour step shown now has its hole over its interface
// object. Checked on the rectangles as laid out, then on two pictures of the screen, one
// with the highlight and one without: inside the hole nothing is darkened, outside it the
// shade halves what lies below.
App::LearnerOutcome CheckTourHole(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                  App::LearnerContext&) {
  auto tour = Controller::currentProcedure();
  auto step = tour ? tour->currentStep() : nullptr;
  if (!step) return {false, "no tour step shown"};
  const std::string path = step->UIElement();
  auto* target = dynamic_cast<engine::RectTransform*>(Tours::FindUIElement(path));
  if (target == nullptr) return {false, "'" + path + "' names no interface object"};
  const auto views = engine::FindObjectsOfType<Tours::TourHighlightView>();
  if (views.size() != 1 || !views[0]->circle) return {false, "no highlight drawing"};
  Tours::TourHighlightView& view = *views[0];
  if (!view.circle->sceneObject()->activeInHierarchy()) return {false, "the highlight is hidden"};

  const engine::Rect object = ScreenBox(*target);
  const engine::Rect circle = ScreenBox(*view.circle);
  const engine::Rect inner = ScreenBox(*view.rectangle);
  std::string faults;
  const std::string boxes =
      path + ": object " + Box(object) + ", circle " + Box(circle) + ", inner " + Box(inner);
  if (std::fabs(circle.center().x - object.center().x) > 1 ||
      std::fabs(circle.center().y - object.center().y) > 1)
    faults += " the hole is not centred on the object;";
  // The hole covers the object: a circle reaches its corners, a rectangle its edges.
  const bool round = Controller::highlight().layout.shape == Tours::HighlightShape::Circle;
  const float diagonal = std::hypot(object.width, object.height);
  const engine::Rect cut = round ? circle : inner;
  if (round ? circle.width + 1 < diagonal
            : cut.xMin() > object.xMin() + 1 || cut.xMax() < object.xMax() - 1 ||
                  cut.yMin() > object.yMin() + 1 || cut.yMax() < object.yMax() - 1)
    faults += " the hole does not cover the object;";

  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  if (renderer == nullptr) return {false, "no OpenGL"};
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const engine::Raster shaded = renderer->RenderScreen(w, h);
  view.circle->sceneObject()->SetActive(false);
  const engine::Raster plain = renderer->RenderScreen(w, h);
  view.circle->sceneObject()->SetActive(true);
  if (shaded.empty() || plain.empty()) return {false, "no picture"};
  if (!faults.empty()) return {false, boxes + faults};
  // The square inside the hole that the object's middle fills.
  const float half = std::max(1.0f, std::min(inner.width, inner.height) / 2 - 2);
  int inside = 0, changedInside = 0;
  for (int y = static_cast<int>(inner.center().y - half); y < inner.center().y + half; ++y) {
    for (int x = static_cast<int>(inner.center().x - half); x < inner.center().x + half; ++x) {
      ++inside;
      changedInside += std::abs(Red(shaded, x, y) - Red(plain, x, y)) > 2;
    }
  }
  // Outside the hole, on a grid over the screen: pixels bright enough to show the shade. The
  // tour's panel is drawn above the shade (its canvas sorts higher), so it is left out.
  std::optional<engine::Rect> panel;
  if (auto* drawing = engine::FindObjectOfType<Tours::InteractionHelperSlideDrawing>();
      drawing != nullptr && drawing->panel)
    panel = ScreenBox(*drawing->panel);
  int outside = 0, darkened = 0;
  for (int y = 5; y < h; y += 37) {
    for (int x = 5; x < w; x += 41) {
      const engine::Vector2 point(static_cast<float>(x), static_cast<float>(y));
      if (circle.Contains(point) || (panel && panel->Contains(point)) || Red(plain, x, y) < 40)
        continue;
      ++outside;
      darkened += std::abs(Red(shaded, x, y) - Red(plain, x, y) / 2) <= 4;
    }
  }
  if (inside == 0 || changedInside > 0)
    faults += " " + std::to_string(changedInside) + " of " + std::to_string(inside) +
              " pixels in the hole darkened;";
  if (outside == 0 || darkened < outside * 9 / 10)
    faults += " only " + std::to_string(darkened) + " of " + std::to_string(outside) +
              " pixels outside it shaded;";
  return {faults.empty(), boxes + faults};
}
const App::LearnerSteps::Registrar checkHole("check_tour_hole", {false, &CheckTourHole, {}});

class PlayTourHoleTest : public engine::testing::EngineTest {};

TEST_F(PlayTourHoleTest, EveryStepOfTheGuideBarTourCutsItsHoleOverItsObject) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-tour-hole");
  // The guide bar's tour: the toggle (a circle), the question and the answers (rectangles).
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), R"([
    {"tour": "next"}, {"tour": "previous"}, {"wait": 1.5}, {"check_tour_hole": null},
    {"tour": "next"}, {"wait": 1}, {"check_tour_hole": null},
    {"tour": "next"}, {"wait": 1}, {"check_tour_hole": null}])");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output);
  int checks = 0;
  for (const auto& step : report["learner"]) {
    if (step["kind"] != "check_tour_hole") continue;
    ++checks;
    EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
  }
  EXPECT_EQ(checks, 3);
  // The report gives each shown step's highlight; none is missing.
  for (const auto& tour : report["tours"]["requests"]) {
    if (!tour["shown"].get<bool>()) continue;
    for (const auto& highlight : tour["highlight"])
      EXPECT_FALSE(highlight.is_null()) << tour["id"] << ": a step whose object was not found";
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
