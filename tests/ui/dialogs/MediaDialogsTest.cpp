/*
 * Covers the image, zoomable image and video dialogs opened through MediaDialogs, and the text
 * lines that describe them. Two static helpers, the time readout and the fitting of a texture, are
 * tested on their own with tables. The video tests open a dialog on a headless player, complete
 * its preparation by hand, and then run frames so that the dialog can pick up the player's state.
 * Play, pause, seeking and full screen go through the same buttons and slider events that a user
 * would trigger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessVideoPlayer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogImage.h"
#include "ui/dialogs/DialogImageZoomable.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogVideo.h"
#include "ui/dialogs/DialogVideoTimeSlider.h"
#include "ui/dialogs/MediaDialogText.h"
#include "ui/dialogs/MediaDialogs.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI;
using engine::Vector2;

// A dialog area of 1120 x 795: dialogs may be 1020 wide and 645 high.
class MediaDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Replaces the area the base fixture set up, so it must come second and before any dialog is
    // opened.
    MakeArea(1120, 795);
  }
};

TEST(DialogVideoTimeSliderTest, ReadoutShowsMinutesAndSecondsOfTheTimeReached) {
  struct Case {
    float value;
    double frames;
    double rate;
    const char* readout;
  };
  const std::vector<Case> cases = {
      {0.9f, 3000, 30, "01:30"},     // 90 s into 100 s
      {0.75f, 180000, 30, "75:00"},  // 75 min into 100 min: minutes go past 59
      {0.0f, 3000, 30, "00:00"},
      {0.5f, 3000, 0, ""},  // no rate
      {0.5f, 0, 30, ""},    // no frames
      {0.5f, 0, 0, ""},
  };
  // The time reached is value x frames / rate, for example 0.9 x 3000 / 30 = 90 s, shown as 01:30.
  // With no frames or no rate there is no length to show, so the readout is empty instead of the
  // result of a division by zero.
  for (const Case& c : cases)
    EXPECT_EQ(DialogVideoTimeSlider::FormatReadout(c.value, c.frames, c.rate), c.readout)
        << c.value << " of " << c.frames << " at " << c.rate;
}

// The limits of 1020 x 645 include a border of 20 x 45, which leaves 1000 x 600 for the texture.
// The smaller of the two ratios is used for both sides: 2000 x 1000 gives 0.5 and 0.6, so 0.5 wins
// and the result is 1000 x 500 plus the border. A smaller texture is never enlarged.
TEST(DialogImageFitTest, TextureIsScaledDownToTheDialogArea) {
  struct Case {
    Vector2 texture;
    Vector2 preferred;
  };
  const std::vector<Case> cases = {
      {{2000, 1000}, {1020, 545}},  // the width binds: 1000 x 500
      {{500, 2000}, {170, 645}},    // the height binds: 150 x 600
      {{300, 200}, {320, 245}},     // fits as it is
  };
  for (const Case& c : cases) {
    const Vector2 size = DialogImage::FittedSize(c.texture, 1020, 645);
    EXPECT_FLOAT_EQ(size.x, c.preferred.x) << c.texture.x << " x " << c.texture.y;
    EXPECT_FLOAT_EQ(size.y, c.preferred.y) << c.texture.x << " x " << c.texture.y;
  }
}

TEST_F(MediaDialogTest, ImageDialogTakesTheFittedSizeWithoutTitleOrButtons) {
  engine::Texture2D* texture = engine::Texture2D::Create(2000, 1000, false);
  DialogImage* dialog = MediaDialogs::ShowImage(texture);
  ASSERT_NE(dialog, nullptr);
  // The fitted size reaches the dialog during its layout, so frames have to run before the sizes
  // are read.
  engine::Player::Run(2);
  EXPECT_TRUE(dialog->isShown());
  EXPECT_FALSE(dialog->isModal);
  ASSERT_TRUE(dialog->bodyImage);
  EXPECT_EQ(dialog->bodyImage->texture(), texture);
  EXPECT_FLOAT_EQ(dialog->preferredWidth(), 1020.0f);
  EXPECT_FLOAT_EQ(dialog->preferredHeight(), 545.0f);
  EXPECT_FALSE(dialog->title->activeSelf());
  EXPECT_FALSE(dialog->buttonsContainer->activeSelf());
}

TEST_F(MediaDialogTest, ZoomingTwiceReturnsToTheFittedSize) {
  DialogImageZoomable* dialog =
      MediaDialogs::CreateImageZoomable(engine::Texture2D::Create(2000, 1000, false));
  ASSERT_NE(dialog, nullptr);
  engine::Player::Run(2);
  // The stored default size is what zooming multiplies, so the test stops here if the layout has
  // not yet filled it in.
  ASSERT_FLOAT_EQ(dialog->m_DefaultWidth, 1020.0f);
  std::vector<Vector2> sizes;
  for (int press = 0; press < 2; ++press) {
    dialog->m_ZoomButton->GetComponent<engine::Button>()->onClick.Invoke();
    // Read right after the press with no frame in between: the zoom changes the content rectangle
    // directly and does not wait for a layout.
    sizes.push_back(dialog->contentRect()->sizeDelta());
  }
  // The first press doubles the whole fitted size, border included: 2 x 1020 = 2040 and 2 x 545 =
  // 1090. The second press wraps back to level 0.
  EXPECT_FLOAT_EQ(sizes[0].x, 2040.0f);
  EXPECT_FLOAT_EQ(sizes[0].y, 1090.0f);
  EXPECT_FLOAT_EQ(sizes[1].x, 1020.0f);
  EXPECT_FLOAT_EQ(sizes[1].y, 545.0f);
  EXPECT_EQ(dialog->m_ZoomLevel, 0);
}

// Holds the dialog and its player for the helpers. Open() must come first because it sets both
// pointers, then Prepare(), and Seek() makes sense only once the video has a length.
class DialogVideoTest : public MediaDialogTest {
 protected:
  void Open(engine::Delegate<float> played = {}) {
    dialog = MediaDialogs::ShowVideo("https://cdn.example/videos/intro.mp4", std::move(played));
    ASSERT_NE(dialog, nullptr);
    // The cast succeeds only if the dialog was given the headless player, which is the type that
    // lets a test complete the preparation itself.
    player = dynamic_cast<engine::HeadlessVideoPlayer*>(dialog->videoPlayer.get());
    ASSERT_NE(player, nullptr);
  }
  void Prepare() {
    player->CompletePrepare(3000, 30.0, 1920, 1080);  // 100 s
    // The dialog notices the prepared player while frames run, so playback and the button states
    // are up to date only after this.
    engine::Player::Run(2);
  }
  void Seek(float fraction) {
    engine::PointerEventData pointer;
    // Press, move, release, in the order of a real drag. The slider value set in between is a
    // fraction of the whole video from 0 to 1, and the frame afterwards lets the dialog apply it.
    dialog->timeSlider->OnPointerDown(pointer);
    dialog->timeSlider->slider->value(fraction);
    dialog->timeSlider->OnPointerUp(pointer);
    engine::Player::Run(1);
  }
  DialogVideo* dialog = nullptr;
  engine::HeadlessVideoPlayer* player = nullptr;
};

TEST_F(DialogVideoTest, PlaysOnceThePlayerIsPreparedAndFollowsTheClock) {
  Open();
  EXPECT_TRUE(dialog->isModal);
  EXPECT_TRUE(player->preparing());
  engine::Player::Run(5);
  EXPECT_FALSE(dialog->playButton->activeSelf()) << "waiting: neither button shows";
  EXPECT_FALSE(dialog->pauseButton->activeSelf());
  Prepare();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(dialog->pauseButton->activeSelf());
  EXPECT_EQ(dialog->image->texture(), player->texture());
  EXPECT_FLOAT_EQ(dialog->aspectRatioFitter->aspectRatio(), 1920.0f / 1080.0f);
  engine::Player::Run(60);  // a second of the engine's clock
  // 60 engine frames make one second, which is 30 video frames at 30 per second. The tolerance
  // allows for frames already played during preparation, and 30 / 3000 gives the slider value of
  // 0.01.
  EXPECT_NEAR(static_cast<double>(player->frame()), 30.0, 2.0);
  EXPECT_NEAR(dialog->timeSlider->slider->value(), 0.01f, 0.001f) << "updated every 0.5 s";
}

TEST_F(DialogVideoTest, SeekingWhilePlayingResumesAndWhilePausedStaysPaused) {
  Open();
  Prepare();
  Seek(0.5f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(static_cast<double>(player->frame()), 1500.0, 1.0);
  EXPECT_EQ(dialog->timeSlider->timeText->text(), "00:50");

  // Pausing through the button makes the next seek start from a pause the user asked for, which
  // the seek must not undo.
  dialog->pauseButton->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(dialog->playButton->activeSelf());
  Seek(0.25f);
  EXPECT_FALSE(player->isPlaying());
  // An exact match is possible here because nothing plays on after the seek: 0.25 x 3000 = 750.
  // The check while playing needs a tolerance of one frame.
  EXPECT_EQ(player->frame(), 750);
  EXPECT_TRUE(dialog->playButton->activeSelf());
}

TEST_F(DialogVideoTest, HidingReportsTheFractionPlayed) {
  struct Case {
    bool prepared;
    float seekTo;
    float reported;
  };
  // The second case hides a video that was never prepared. Its frame count is still zero, so a
  // plain division would give 0 / 0, which is NaN; the dialog must report 0 instead.
  for (const Case& c : {Case{true, 0.5f, 0.5f}, Case{false, 0.0f, 0.0f}}) {
    std::vector<float> reports;
    Open([&reports](float fraction) { reports.push_back(fraction); });
    if (c.prepared) {
      Prepare();
      Seek(c.seekTo);
      // Stops the clock from moving the position on, so the reported fraction is the one that was
      // sought.
      dialog->Pause();
    }
    dialog->Hide();
    // The second call arrives while the dialog is already on its way out and must not report
    // again.
    dialog->Hide();
    ASSERT_EQ(reports.size(), 1u) << "reported once";
    EXPECT_FALSE(std::isnan(reports[0])) << "a video without frames reports 0";
    EXPECT_NEAR(reports[0], c.reported, 1e-3);
    // Lets the hidden dialog finish and go away before the next case opens a new one.
    engine::Player::Run(40);
  }
}

TEST_F(DialogVideoTest, KeepsItsWindowOrFullScreenSizeThroughLayouts) {
  Open();
  Prepare();
  const auto* rect = dynamic_cast<engine::RectTransform*>(dialog->transform());
  // At least one layout must have run already, otherwise the window size could still be
  // overwritten by the first one.
  ASSERT_GE(dialog->layoutCount(), 1);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 920.0f) << "the area less 200 by 50";
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 745.0f);

  dialog->fullScreenSize->GetComponent<engine::Button>()->onClick.Invoke();
  // Forces another layout after the switch. The general dialog layout would otherwise be free to
  // put its own preferred size back.
  dialog->SetDirty();
  Frame();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 1120.0f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 795.0f);
  EXPECT_FALSE(dialog->fullScreenSize->activeSelf());
  EXPECT_TRUE(dialog->windowScreenSize->activeSelf());

  dialog->windowScreenSize->GetComponent<engine::Button>()->onClick.Invoke();
  dialog->SetDirty();
  Frame();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 920.0f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 745.0f);
  EXPECT_TRUE(dialog->fullScreenSize->activeSelf());
}

TEST_F(DialogVideoTest, TextPresenterLinesNameTheSourceTimeAndState) {
  Open();
  // Before preparation neither the position nor the length is known, so both show as dashes.
  EXPECT_EQ(MediaDialogText::Describe(*dialog),
            (std::vector<std::string>{"video https://cdn.example/videos/intro.mp4",
                                      "--:-- of --:--  preparing"}));
  Prepare();
  Seek(0.5f);
  dialog->Pause();
  EXPECT_EQ(MediaDialogText::Describe(*dialog)[1], "00:50 of 01:40  paused");

  DialogImageZoomable* image =
      MediaDialogs::CreateImageZoomable(engine::Texture2D::Create(2000, 1000, false));
  // An image that has not been zoomed is described with a factor of 1, together with the size of
  // the texture rather than the fitted size.
  EXPECT_EQ(MediaDialogText::Describe(*image),
            std::vector<std::string>{"image 2000 x 1000  zoom 1"});
}

}  // namespace
}  // namespace Quorvanta::Tests
