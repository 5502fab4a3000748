/*
 * Drives the bot's failure log and its screenshots against a temporary data folder. A logged step
 * or scenario becomes one semicolon-separated row built from the shared scene, resource and guide
 * state, which the tests set first. A step also names a picture; when a copier component is
 * passed, that picture is taken later, at the end of the frame or as the application quits, with
 * crosses on the tried click points. File name cleaning and marker drawing are also called
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/CameraCopier.h"
#include "core/format/SerializeDeserialize.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "guides/ProcedureGuideWindowData.h"
#include "platform/LearningResource.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using BotHands::BotHandsErrorLogger;
using engine::Raster;
using engine::Vector3;

// Binary mode keeps line ends as written, so a newline in an expectation means that one byte. A
// file that cannot be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BotHandsErrorLoggerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The old path is kept before the redirect; the state handled here is static and would
    // otherwise reach the next test.
    saved = engine::Host::dataPath();
    engine::Host::dataPath(folder.path());
  }
  void TearDown() override {
    engine::Host::dataPath(saved);
    ActivityController::currentSceneId("");
    SerializeDeserialize::CurrentScene("");
    ActivityController::Reset();
    UI::ResourceUI::ProcedureGuideWindowData::Reset();
    engine::Screen::Reset();
    EngineTest::TearDown();
  }
  static void Resource(const std::string& name) {
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->name = name;
    ActivityController::currentLearningResource() = resource;
  }
  // The logged step number is the length of the active guide path, so only the count of cards
  // matters here, not their content.
  static void StepNumber(int count) {
    auto& path = UI::ResourceUI::ProcedureGuideWindowData::activePath();
    path.clear();
    for (int i = 0; i < count; ++i)
      path.push_back(std::make_shared<UI::ResourceUI::ProcedureGuideCardElementData>());
  }
  qv::test::TempDir folder;
  std::filesystem::path saved;
};

TEST_F(BotHandsErrorLoggerTest, StepRowKeepsTheNameWhileTheScreenshotNameIsCleaned) {
  // The step row names the scene read (its document's name), not the scene id, which
  // nothing in a play sets.
  SerializeDeserialize::CurrentScene("scenes/furnace");
  ActivityController::currentSceneId("scene-7");
  Resource("Furnace: no heat/low");
  StepNumber(3);
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedStep("No target found", nullptr, nullptr));
  // The file name drops the colon and turns the slash into a dash, while the row below keeps both
  // in the resource name. The 3 is the step number.
  const std::string shot = (folder / "Screenshots" / "Furnace no heat-low_3.png").string();
  EXPECT_EQ(ReadText(BotHandsErrorLogger::logPath()),
            std::string(BotHandsErrorLogger::kHeader) + "\n" +
                "scenes-furnace;Furnace: no heat/low;3;No target found;" + shot + "\n");
  // A second run appends without a second header.
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedScenario("Clipboard data is null"));
  // Equal first and last positions mean the header text does not occur twice.
  const std::string text = ReadText(BotHandsErrorLogger::logPath());
  EXPECT_EQ(text.find("Scene;Scenario"), text.rfind("Scene;Scenario"));
}

TEST_F(BotHandsErrorLoggerTest, FieldsNeverShiftColumnsOrSplitRows) {
  SerializeDeserialize::CurrentScene("a;b");
  ActivityController::currentSceneId("a;b");
  // CR and LF each become one space, hence the two spaces in the expected "Heat, pump  run"; a
  // semicolon becomes a comma.
  Resource("Heat; pump\r\nrun");
  StepNumber(1);
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedStep("line one\nline;two", nullptr, nullptr));
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedScenario("bad;\rthing"));
  std::istringstream lines(ReadText(BotHandsErrorLogger::logPath()));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);)
    rows.push_back(line);
  // Header, step row, scenario row. Four separators in each make five columns.
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows)
    EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 4) << row;
  EXPECT_EQ(rows[1].substr(0, rows[1].find(";Heat") + 1), "a,b;");
  EXPECT_NE(rows[1].find(";Heat, pump  run;1;line one line,two;"), std::string::npos);
  EXPECT_EQ(rows[2], "a,b;Heat, pump  run;N/A;bad, thing;N/A");
}

TEST_F(BotHandsErrorLoggerTest, DevelopmentEnvironmentLogsUnderSyncedFiles) {
  engine::Application::isDevelopmentEnvironment(true);
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedScenario("x"));
  EXPECT_EQ(BotHandsErrorLogger::logPath(), folder / "SyncedFiles" / "botHandsBugLog.csv");
  EXPECT_TRUE(std::filesystem::exists(folder / "SyncedFiles" / "botHandsBugLog.csv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "botHandsBugLog.csv"));
  // The path is worked out from the flag at the time of the call, so switching back moves it at
  // once.
  engine::Application::isDevelopmentEnvironment(false);
  EXPECT_EQ(BotHandsErrorLogger::logPath(), folder / "botHandsBugLog.csv");
}

TEST_F(BotHandsErrorLoggerTest, FileNamePartsStayPlainNames) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Leading dots are dropped, and separators, control bytes and bytes beyond ASCII each become a
  // dash: "../../etc/passwd" loses its first two dots and reads "-..-etc-passwd". The accented
  // letter is two bytes in UTF-8, so two dashes, and 150 characters are cut to 100. The \x01
  // literal is split because a following d would be read as part of the hex escape.
  const Case cases[] = {
      {"Furnace: no heat/low", "Furnace no heat-low"},
      {"../../etc/passwd", "-..-etc-passwd"},
      {"..hidden", "hidden"},
      {"a\\b\tc\x01"
       "d",
       "a-b-c-d"},
      {"caf\xc3\xa9", "caf--"},
      {std::string(150, 'x'), std::string(100, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BotHandsErrorLogger::FileNamePart(c.in), c.out) << c.in;
  // The resource id is cleaned in the same way, and the number is padded to three digits.
  ActivityController::currentLearningResourceId("../up");
  EXPECT_EQ(CameraCopier::ScreenshotPath(9), folder / "Screenshots" / "-up_009.png");
}

// Colour of a marker pixel, counting rows from the bottom as screen positions do.
std::string At(const Raster& image, int x, int y) {
  // The raster stores its top row first, so in a picture 30 high y 0 is row 29.
  const std::uint8_t* px = image.at(x, image.height - 1 - y);
  if (px[0] == 255 && px[2] == 0) return "red";
  if (px[2] == 255 && px[0] == 0) return "blue";
  return "none";
}

TEST_F(BotHandsErrorLoggerTest, MarkersAreCrossesInAlternatingColoursClippedToThePicture) {
  Raster image(40, 30);
  // Each cross is two diagonals reaching 5 pixels from its centre: the first spans 15 to 25 across
  // and 10 to 20 up. Colours swap per marker, so the second, at (2, 2), has blue arms and a red
  // centre. The second and third lie nearer than 5 pixels to an edge, so their arms are cut off
  // there; (39, 29) is the last pixel of the 40 by 30 picture.
  CameraCopier::DrawAttempts(image,
                             {Vector3(20.7f, 15.2f, 0), Vector3(2, 2, 0), Vector3(38, 28, 0)});
  struct Case {
    int x, y;
    const char* colour;
  };
  const Case cases[] = {
      {15, 10, "red"},  {25, 20, "red"},  {15, 20, "red"},
      {25, 10, "red"},  {20, 15, "blue"},  // the centre in the other colour; 20.7 truncates to 20
      {0, 0, "blue"},   {7, 7, "blue"},   {2, 2, "red"},
      {0, 4, "blue"},   {33, 23, "red"},  {39, 29, "red"},
      {38, 28, "blue"}, {37, 29, "red"},  {21, 15, "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(At(image, c.x, c.y), c.colour) << c.x << "," << c.y;
  // Nothing outside the picture was written: the buffer keeps its size.
  EXPECT_EQ(image.pixels.size(), 40u * 30u * 4u);
}

TEST_F(BotHandsErrorLoggerTest, ErrorSnapshotIsWrittenAtTheEndOfTheFrameWithMarkers) {
  engine::Screen::SetResolution(64, 48);
  Resource("Boiler/1");
  StepNumber(2);
  auto* copier = engine::SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  const std::vector<Vector3> tried{Vector3(10, 10, 0)};
  ASSERT_TRUE(BotHandsErrorLogger::LogBuggedStep("stuck", copier, &tried));
  const std::filesystem::path shot = folder / "Screenshots" / "Boiler-1_2.png";
  // Logging only requests the picture; the frame that follows writes it.
  EXPECT_FALSE(std::filesystem::exists(shot));
  engine::Player::Frame();
  ASSERT_TRUE(std::filesystem::exists(shot));
  const std::string bytes = ReadText(shot);
  auto image = engine::ImageCodec::DecodePng(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 48);
  EXPECT_EQ(At(*image, 5, 5), "red");
  EXPECT_EQ(At(*image, 10, 10), "blue");
}

// A bot action that fails after an end-of-frame wait logs and ends the run inside that
// frame's end-of-frame routines, and no frame follows: the snapshot is written as the
// application quits, not lost.
engine::Routine FailAtTheEndOfTheFrame(engine::Ref<CameraCopier> copier,
                                       std::vector<Vector3> tried) {
  // Both parameters are taken by value, so they live in the coroutine's own frame through this
  // wait; a reference to the list made at the call could dangle here.
  co_await engine::Wait::EndOfFrame();
  BotHandsErrorLogger::LogBuggedStep("stuck", copier.get(), &tried);
  engine::Application::Quit(10);
}

TEST_F(BotHandsErrorLoggerTest, ErrorSnapshotOfARunEndingInTheSameFrameIsWritten) {
  engine::Screen::SetResolution(64, 48);
  Resource("Boiler");
  StepNumber(4);
  auto* copier = engine::SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  copier->StartRoutine(
      FailAtTheEndOfTheFrame(engine::Ref<CameraCopier>(copier), {Vector3(20, 20, 0)}), "fail");
  engine::Player::Frame();
  ASSERT_TRUE(engine::Application::quitRequested());
  const std::filesystem::path shot = folder / "Screenshots" / "Boiler_4.png";
  ASSERT_TRUE(std::filesystem::exists(shot));
  const std::string bytes = ReadText(shot);
  auto image = engine::ImageCodec::DecodePng(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(At(*image, 15, 15), "red");
  EXPECT_EQ(At(*image, 20, 20), "blue");
}

TEST_F(BotHandsErrorLoggerTest, SnapshotOutsideTheScreenshotsFolderIsRefused) {
  auto* copier = engine::SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  // As text this path lies under Screenshots, but the .. takes it one level up. A frame is run so
  // that a snapshot would have had its chance to be written.
  copier->TakeBotHandsSS(folder / "Screenshots" / ".." / "escape.png", nullptr);
  engine::Player::Frame();
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.png"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the screenshots folder"));
}

}  // namespace
}  // namespace Quorvanta::Tests
