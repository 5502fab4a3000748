// "quorvanta play --screenshot" and "--window" on the sample, as a user runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

class PlayPicturesTest : public engine::testing::EngineTest {
 protected:
  static int Play(const std::vector<std::string>& arguments) {
    return qv::test::PlaySample(arguments).exitCode;
  }
};

TEST_F(PlayPicturesTest, ScreenshotIsAPngOfTheScreenAfterTheLoad) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-play-shot");
  const auto file = dir / "screen.png";
  ASSERT_EQ(Play({"--screenshot", file.string()}), 0);
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  engine::Texture2D* picture = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(picture->LoadImage(bytes));
  EXPECT_EQ(picture->width(), 1920);
  EXPECT_EQ(picture->height(), 1080);
  if (!engine::gl::GlContext::available())
    GTEST_SKIP() << "no OpenGL: " << engine::gl::GlContext::error();
  // The learner's camera stands in the furnace room looking at the furnace: the centre
  // shows its cabinet, neither the sky the camera clears to nor an undrawn black frame.
  const auto near = [](engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  };
  const engine::Color32 centre(picture->GetPixel(960, 540));
  EXPECT_FALSE(near(centre, engine::Color32(115, 140, 173, 255))) << "the centre shows the sky";
  EXPECT_FALSE(near(centre, engine::Color32(0, 0, 0, 255))) << "the centre is not drawn";
  const engine::Color32 corner(picture->GetPixel(2, 2));
  EXPECT_FALSE(near(centre, corner)) << "the picture is one colour";
}

TEST_F(PlayPicturesTest, AScreenshotThatCannotBeWrittenEndsThePlayWithCode2) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  EXPECT_EQ(Play({"--screenshot", "/no/such/folder/screen.png"}), 2);
}

TEST_F(PlayPicturesTest, AWindowWithoutADisplayEndsThePlayWithCode2) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(Play({"--window"}), 2);
}

}  // namespace
}  // namespace Quorvanta::Tests
