// The learner's {"screenshot": name} step through "quorvanta play".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using LearnerScreenshotStepTest = engine::testing::EngineTest;

// Reads a file whole, in binary mode so that no byte is translated. A file that cannot be opened
// gives an empty vector rather than an error, so the caller has to check for that.
std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(LearnerScreenshotStepTest, WritesTheScreenAsItIsAtThatStep) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-learner-shot");
  const std::string before = (dir / "before").string();
  const std::string after = (dir / "after.png").string();
  // The paths are spliced into the JSON unescaped, so they must hold no quote or backslash.
  // "before" has no extension and "after.png" has one, which covers both forms of name.
  const std::string steps = R"([{"screenshot": ")" + before + R"("}, {"open": "Manual"},)" +
                            R"( {"screenshot": ")" + after + R"("}, {"screenshot": ""},)" +
                            R"( {"screenshot": "/no/such/folder/x"}])";
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), steps);
  // Two steps fail on purpose (no name, no such folder), so the play ends as a failure.
  ASSERT_EQ(outcome.exitCode, 1) << outcome.output;
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  // All five steps are reported, so the failure at index 3 does not keep index 4 from running.
  ASSERT_EQ(learner.size(), 5u);
  EXPECT_TRUE(learner[0]["ok"].get<bool>()) << learner[0]["result"];
  EXPECT_TRUE(learner[2]["ok"].get<bool>()) << learner[2]["result"];
  EXPECT_FALSE(learner[3]["ok"].get<bool>()) << "no name";
  EXPECT_FALSE(learner[4]["ok"].get<bool>()) << "a folder that does not exist";
  const std::vector<uint8_t> first = Bytes(before + ".png"), second = Bytes(after);
  // The 1 by 1 size is only a start: the width of 1920 checked below comes from the loaded
  // picture.
  engine::Texture2D* picture = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(picture->LoadImage(first)) << "\".png\" is added to a name without one";
  EXPECT_EQ(picture->width(), 1920);
  // A missing second file would read as empty and so differ from the first, letting the comparison
  // below pass for the wrong reason.
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second) << "the second picture shows the opened window";
}

}  // namespace
}  // namespace Quorvanta::Tests
