// The guide's top bar in "quorvanta play" on the sample: at every card the default learner
// meets, the bar's parts stand at places of their own and their captions fit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogLoading.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideTopBar;
using UI::ResourceUI::ProcedureGuideWindowData;

// The box of a shown part on the screen, or none.
std::optional<engine::Rect> Box(const engine::Component* part) {
  if (part == nullptr || !part->sceneObject()->activeInHierarchy()) return std::nullopt;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(part->transform());
  if (rect == nullptr) return std::nullopt;
  const auto c = rect->GetWorldCorners();
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.5f && h > 0.5f;
}

// A learner step of this test: the shown parts of the top bar (toggle, number, question,
// answer controls) and the loading dialog's "Start Simulation", when it shows, overlap
// nowhere, and each answer button's caption fits its button.
App::LearnerOutcome CheckBarLayout(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                   App::LearnerContext&) {
  ProcedureGuideTopBar* bar = ProcedureGuideWindowData::topBar().get();
  if (bar == nullptr || !bar->sceneObject()->activeInHierarchy()) return {false, "no top bar"};
  std::vector<std::pair<std::string, const engine::Component*>> parts = {
      {"toggle", bar->toggleButton()},    {"number", bar->numberText()},
      {"question", bar->questionText()},  {"answer 1", bar->answerButton1()},
      {"answer 2", bar->answerButton2()}, {"dropdown", bar->answerDropdown()}};
  if (UI::DialogLoading* loading = UI::DialogLoading::current()) {
    if (engine::SceneObject* start = UI::DialogLayout::Child(loading->sceneObject(), "StartSim"))
      parts.emplace_back("Start Simulation", start->transform());
  }
  std::vector<std::pair<std::string, engine::Rect>> shown;
  for (const auto& [name, part] : parts) {
    if (auto box = Box(part)) shown.emplace_back(name, *box);
  }
  std::string faults;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].second.width < 1 || shown[i].second.height < 1)
      faults += " " + shown[i].first + " has no size;";
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (Overlap(shown[i].second, shown[j].second))
        faults += " " + shown[i].first + " overlaps " + shown[j].first + ";";
    }
  }
  for (UI::QuorvantaButton* button : {bar->answerButton1(), bar->answerButton2()}) {
    const auto box = Box(button);
    if (!box || !button->text) continue;
    if (button->text->preferredWidth() > box->width + 0.5f)
      faults += " the caption '" + button->text->text() + "' is wider than its button;";
  }
  std::string names;
  for (const auto& [name, box] : shown)
    names += (names.empty() ? "" : ", ") + name;
  return {faults.empty(), names + faults};
}
const App::LearnerSteps::Registrar checkLayout("check_bar_layout", {false, &CheckBarLayout, {}});

class PlayTopBarLayoutTest : public engine::testing::EngineTest {};

TEST_F(PlayTopBarLayoutTest, TheBarsPartsOverlapAtNoCardOfTheDefaultLearner) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  // The default learner, with the check at the start and after every answer but the last.
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/learner.json");
  const auto learner = nlohmann::ordered_json::parse(in);
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  steps.push_back({{"check_bar_layout", nullptr}});
  for (const auto& step : learner["steps"]) {
    steps.push_back(step);
    if (step.contains("guide") && step["guide"] != "Finish")
      steps.push_back({{"check_bar_layout", nullptr}});
  }
  qv::test::TempDir dir("qv-play-bar-layout");
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), steps.dump());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output);
  int checks = 0;
  for (const auto& step : report["learner"]) {
    if (step["kind"] != "check_bar_layout") continue;
    ++checks;
    EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
  }
  EXPECT_EQ(checks, 4);
}

}  // namespace
}  // namespace Quorvanta::Tests
