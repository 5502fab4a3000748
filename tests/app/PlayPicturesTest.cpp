// "quorvanta play --screenshot" and "--window" on the sample, as a user runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/LearnerSteps.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Find.h"
#include "engine/ui/text/FontAsset.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

// A learner step of these tests: every glyph icon on the screen (the resource bar's among
// them) comes from a shipped icon font and has ink in the renderer's glyph atlas.
App::LearnerOutcome CheckIconGlyphs(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                    App::LearnerContext&) {
  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  if (renderer == nullptr) return {false, "no OpenGL"};
  int icons = 0;
  std::string faults;
  for (UI::FontIcon* icon : engine::FindObjectsOfType<UI::FontIcon>()) {
    // Icons that are switched off or have no text are skipped before the count, so they cannot
    // help the step to pass.
    if (!icon->sceneObject()->activeInHierarchy() || icon->text().empty()) continue;
    ++icons;
    const auto font = engine::FontAsset::Load(icon->font);
    if (font == nullptr) {
      // A fault is collected rather than returned, so one run reports on all live icons instead of
      // stopping at the first bad one.
      faults += " " + icon->sceneObject()->name() + ": no font file for '" + icon->font + "'";
      continue;
    }
    const engine::TextInfo info = icon->textInfo();
    for (const engine::TextCharacterInfo& c : info.characterInfo) {
      // The atlas is asked by the path of the font file, not by the font's name, and HasInk is
      // asked only about a glyph that was found.
      const auto& glyph = renderer->glyphs().Find(c.character, false, font->file.string());
      if (!glyph.found || !renderer->glyphs().HasInk(glyph))
        faults += " " + icon->sceneObject()->name() + ": an empty glyph";
    }
  }
  // A screen with no live icons fails although it has no faults. The message joins the count and
  // the faults, for example "3 icons Gear: an empty glyph".
  return {icons > 0 && faults.empty(), std::to_string(icons) + " icons" + faults};
}
// Constructing this namespace-scope object registers the step during static initialization, before
// a test starts its play. The string must match the key used in the learner's JSON.
const App::LearnerSteps::Registrar checkIcons("check_icon_glyphs", {false, &CheckIconGlyphs, {}});

class PlayPicturesTest : public engine::testing::EngineTest {
 protected:
  static int Play(const std::vector<std::string>& arguments) {
    return qv::test::PlaySample(arguments).exitCode;
  }
  // The picture of a PNG file, or null.
  static engine::Texture2D* Picture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // The stream iterators copy the raw bytes without skipping white space, and the empty braces
    // stand for the end-of-stream iterator.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The size given here is only a start: LoadImage replaces it with the size of the decoded PNG,
    // which is why the screenshot test can expect 1920 by 1080 from a texture made as 1 by 1.
    engine::Texture2D* picture = engine::Texture2D::Create(1, 1);
    return picture->LoadImage(bytes) ? picture : nullptr;
  }
};

TEST_F(PlayPicturesTest, ScreenshotIsAPngOfTheScreenAfterTheLearner) {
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
  // The exit code, the PNG and its size are checked even without OpenGL; only the checks of the
  // drawn colours below depend on it.
  if (!engine::gl::GlContext::available())
    GTEST_SKIP() << "no OpenGL: " << engine::gl::GlContext::error();
  // The learner's camera stands in the furnace room looking at the furnace: the centre
  // shows its cabinet, neither the sky the camera clears to nor an undrawn black frame.
  const auto near = [](engine::Color32 a, engine::Color32 b) {
    // Each channel may differ by up to 2, so (117, 138, 173) still counts as the sky colour (115,
    // 140, 173) while (118, 140, 173) does not. The bytes widen to int, so a difference may go
    // below zero before abs.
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

// This test has no skip for a missing HTTP server, as it expects code 2 either way. The two
// variables stay unset for the rest of the test process.
TEST_F(PlayPicturesTest, AWindowWithoutADisplayEndsThePlayWithCode2) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(Play({"--window"}), 2);
}

TEST_F(PlayPicturesTest, TheScreenAfterTheLearnerShowsNoUnknownShader) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-magenta");
  ASSERT_EQ(Play({"--screenshot", (dir / "screen.png").string()}), 0);
  engine::Texture2D* picture = Picture(dir / "screen.png");
  ASSERT_NE(picture, nullptr);
  int magenta = 0;
  // The match is exact and each hit adds 1, so a pixel of (254, 0, 255) is not counted.
  for (const engine::Color32& p : picture->GetPixels32())
    magenta += p.r == 255 && p.g == 0 && p.b == 255;
  EXPECT_EQ(magenta, 0) << "pixels of the unknown-shader colour";
}

TEST_F(PlayPicturesTest, TheScreenshotShowsWhatTheOptionsOpened) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-open");
  // Both plays run without a learner, so the opened window is the one difference between their
  // options.
  ASSERT_EQ(Play({"--learner", "none", "--screenshot", (dir / "plain.png").string()}), 0);
  SetUp();  // a fresh world for the second play
  ASSERT_EQ(Play({"--learner", "none", "--open", "Manual", "--screenshot",
                  (dir / "manual.png").string()}),
            0);
  engine::Texture2D* plain = Picture(dir / "plain.png");
  engine::Texture2D* manual = Picture(dir / "manual.png");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(manual, nullptr);
  const auto a = plain->GetPixels32(), b = manual->GetPixels32();
  // Equal sizes must be established first, because the loop below indexes both pictures with one
  // counter.
  ASSERT_EQ(a.size(), b.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    differing += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
  // The threshold is a fiftieth of the pixels: at 1920 by 1080 that is 2073600 / 50 = 41472, so a
  // few flickering pixels are not enough to pass.
  EXPECT_GT(differing, a.size() / 50) << "the open window covers part of the screen";
}

TEST_F(PlayPicturesTest, EveryIconGlyphOnScreenHasInkFromItsIconFont) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-icons");
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), R"([{"check_icon_glyphs": null}])");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output);
  const auto& step = report["learner"].at(0);
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

}  // namespace
}  // namespace Quorvanta::Tests
