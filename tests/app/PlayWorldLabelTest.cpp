// In "quorvanta play", flat and in VR, the sample's world-space "Customer waiting" label reads
// from the side the learner looks at it: not mirrored in either picture.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

constexpr const char* kLabel = "/Customer waiting/Canvas/Text";

// A learner step of this test: the screen box of the label's rectangle seen by the main
// camera (x0 y0 x1 y1, pixels from the bottom left), then 1 when the text's reading direction
// runs left to right on the screen, else 0.
App::LearnerOutcome LabelBox(const App::LearnerSteps::Json& argument,
                             const App::LearnerSteps::Json&, App::LearnerContext&) {
  engine::Camera* camera = engine::Camera::main();
  engine::SceneObject* object = App::LearnerPointer::FindObject(argument.get<std::string>());
  auto* rect = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
  if (camera == nullptr || rect == nullptr) return {false, "no camera or no label"};
  const auto corners = rect->GetWorldCorners();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Vector3& corner : corners) {
    const engine::Vector3 s = camera->WorldToScreenPoint(corner);
    if (s.z <= 0.0f) return {false, "the label is behind the camera"};
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  // Corners run bottom-left, top-left, top-right, bottom-right.
  const bool reads =
      camera->WorldToScreenPoint(corners[3]).x > camera->WorldToScreenPoint(corners[0]).x;
  std::ostringstream box;
  box << x0 << " " << y0 << " " << x1 << " " << y1 << " " << (reads ? 1 : 0);
  return {true, box.str()};
}
const App::LearnerSteps::Registrar labelBox("label_box", {false, &LabelBox, {}});

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int reads = 0;
};

// The label's ink: its dark blue, also under the tour's shade; the room is grey and beige.
bool Ink(const engine::Color& c) {
  return c.b - c.r > 0.08f;
}

// How many inked pixels each pixel column of the box holds, left to right, in the box's
// middle band: the glyphs (size 16) sit centred in a box 60 units high, and a band this
// narrow keeps the top bar's buttons out of a box that reaches up to them.
std::vector<int> InkColumns(engine::Texture2D& picture, const Box& box) {
  const int x0 = std::max(0, static_cast<int>(box.x0)),
            x1 = std::min(picture.width() - 1, static_cast<int>(box.x1));
  const float middle = (box.y0 + box.y1) * 0.5f, half = (box.y1 - box.y0) * 0.2f;
  const int y0 = std::max(0, static_cast<int>(middle - half)),
            y1 = std::min(picture.height() - 1, static_cast<int>(middle + half));
  std::vector<int> columns;
  for (int x = x0; x <= x1; ++x) {
    int ink = 0;
    for (int y = y0; y <= y1; ++y)
      ink += Ink(picture.GetPixel(x, y)) ? 1 : 0;
    columns.push_back(ink);
  }
  return columns;
}

// Where the widest run of inkless columns between the first and the last inked column
// (the gap between "Customer" and "waiting") lies across the inked width, 0 left ... 1 right;
// -1 without ink. The first word is the longer, so the gap lies right of the middle when the
// label reads left to right, and left of it when mirrored.
double WordGap(const std::vector<int>& columns) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    if (columns[i] == 0) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0 || last <= first) return -1.0;
  int bestStart = first, bestLength = 0;
  for (int i = first; i <= last;) {
    if (columns[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j <= last && columns[j] == 0)
      ++j;
    if (j - i > bestLength) bestStart = i, bestLength = j - i;
    i = j;
  }
  return (bestStart + bestLength / 2.0 - first) / static_cast<double>(last - first);
}

engine::Texture2D* Picture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return engine::Texture2D::Decode(bytes);
}

struct Shot {
  Box box;
  std::vector<int> columns;
};

// Plays the sample with `extra`, takes a picture and the label's box, and reads the label's
// ink columns from the picture.
Shot TakeShot(const std::filesystem::path& folder, const std::vector<std::string>& extra) {
  const std::string file = (folder / "shot.png").string();
  const auto outcome =
      qv::test::PlaySampleLearner(folder,
                                  std::string(R"([{"wait": 1}, {"label_box": ")") + kLabel +
                                      R"("}, {"screenshot": ")" + file + R"("}])",
                                  extra);
  Shot shot;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  if (outcome.exitCode != 0) return shot;
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  std::istringstream(learner[1]["result"].get<std::string>()) >> shot.box.x0 >> shot.box.y0 >>
      shot.box.x1 >> shot.box.y1 >> shot.box.reads;
  engine::Texture2D* picture = Picture(file);
  EXPECT_NE(picture, nullptr);
  if (picture != nullptr) shot.columns = InkColumns(*picture, shot.box);
  return shot;
}

struct View {
  const char* name;
  std::vector<std::string> options;
};

class PlayWorldLabelTest : public engine::testing::EngineTest,
                           public ::testing::WithParamInterface<View> {};

// Where the learner starts on the flat screen, and in VR at the furnace target: the label
// lies in front of the main camera with its text running left to right, and the picture's
// ink shows the word gap right of the middle, as "Customer waiting" reads.
TEST_P(PlayWorldLabelTest, TheCustomerLabelReadsFromTheLearnersSide) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir(std::string("qv-play-label-") + GetParam().name);
  const Shot shot = TakeShot(dir.path(), GetParam().options);
  ASSERT_FALSE(shot.columns.empty());
  EXPECT_EQ(shot.box.reads, 1);
  int ink = 0;
  for (int column : shot.columns)
    ink += column;
  ASSERT_GT(ink, 100) << "no label ink in the box " << shot.box.x0 << " " << shot.box.y0 << " "
                      << shot.box.x1 << " " << shot.box.y1;
  const double gap = WordGap(shot.columns);
  std::string profile;
  for (int column : shot.columns)
    profile += std::to_string(column) + " ";
  EXPECT_GT(gap, 0.51) << "box " << shot.box.x0 << " " << shot.box.y0 << " " << shot.box.x1 << " "
                       << shot.box.y1 << ", ink per column: " << profile;
  EXPECT_LT(gap, 0.6);
  // The same ink mirrored puts the gap left of the middle: the measure tells the two apart.
  const std::vector<int> mirrored(shot.columns.rbegin(), shot.columns.rend());
  EXPECT_LT(WordGap(mirrored), 0.49);
}

INSTANTIATE_TEST_SUITE_P(Views, PlayWorldLabelTest,
                         ::testing::Values(View{"flat", {}},
                                           View{"vr", {"--vr", "--goto", "Furnace"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvanta::Tests
