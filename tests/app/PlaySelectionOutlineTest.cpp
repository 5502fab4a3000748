// In "quorvanta play" with the mouse, the object the pointer rests on gets the rig camera's
// screen-space outline (drawn in tests/interaction/HighlightCameraDrawTest.cpp).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlContext.h"
#include "interaction/HighlightCamera.h"
#include "interaction/HighlightEffect.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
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

class PlaySelectionOutlineTest : public engine::testing::EngineTest {};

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
