/*
 * Checks how screenshot files are named, how a name already taken is avoided, and where a capture
 * is stored. The naming functions are called directly with a fixed time and a temporary folder;
 * the last test runs the whole component.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/launcher/ScreenshotTool.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Navigation::ScreenshotTool;

class ScreenshotToolTest : public engine::testing::EngineTest {
 protected:
  qv::test::TempDir folder{"qv-screenshots"};
};

TEST_F(ScreenshotToolTest, TheFileNameIsMonthDayYearAndTheTwentyFourHourClock) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so month 0 has to come out as "01".
  local.tm_year = 2026 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 7;
  local.tm_hour = 18;
  local.tm_min = 5;
  local.tm_sec = 9;
  EXPECT_EQ(ScreenshotTool::FileName(local), "fennoWick-01-07-2026-18-05-09.png");
}

TEST_F(ScreenshotToolTest, ScreenshotsInTheSameSecondGetNumberedNames) {
  const std::string name = "fennoWick-01-07-2026-18-05-09.png";
  // A free name is returned unchanged. Each file written below takes one more name, so the answers
  // go from the plain name to "-2" and then "-3".
  EXPECT_EQ(ScreenshotTool::FreePath(folder.path(), name), folder.path() / name);
  std::ofstream(folder.path() / name) << "x";
  EXPECT_EQ(ScreenshotTool::FreePath(folder.path(), name),
            folder.path() / "fennoWick-01-07-2026-18-05-09-2.png");
  std::ofstream(folder.path() / "fennoWick-01-07-2026-18-05-09-2.png") << "x";
  EXPECT_EQ(ScreenshotTool::FreePath(folder.path(), name),
            folder.path() / "fennoWick-01-07-2026-18-05-09-3.png");
}

TEST_F(ScreenshotToolTest, ACaptureGoesUnderTheDocumentsFolder) {
  ::setenv("XDG_DOCUMENTS_DIR", folder.path().c_str(), 1);
  // The variable is set before the component exists and removed after its first frame, so the
  // folder must be worked out by then and kept in screenshotFolder for the capture.
  auto* tool = engine::SceneObject::Create("Tool")->AddComponent<ScreenshotTool>();
  engine::Player::Frame();
  ::unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(tool->screenshotFolder, folder.path() / "Fennowick" / "Screenshots");
  const auto file = tool->TakeScreenshot();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->parent_path(), folder.path() / "Fennowick" / "Screenshots");
  EXPECT_TRUE(std::filesystem::is_directory(tool->screenshotFolder));
  // rfind with position 0 tests for a prefix; the rest of the name depends on the clock.
  EXPECT_EQ(file->filename().string().rfind("fennoWick-", 0), 0u);
}

}  // namespace
}  // namespace Quorvanta::Tests
