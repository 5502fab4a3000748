// The headless web view, video player and XR runtime: they record what was asked and
// a driver plays the other side.
#include <gtest/gtest.h>

#include "engine/host/HeadlessVideoPlayer.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/host/HeadlessXrRuntime.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Arguments keep the order in which their keys first appear. The second tag joins the first after
// a comma, giving "a,b c" once the plus sign is decoded to a space, and a key without a value gets
// an empty one.
TEST(WebViewMessageTest, ParsesKindAndDecodedArgumentsJoiningRepeatedKeys) {
  auto m = WebViewMessage::Parse(
      "fennowick://load/?appId=12&learningResourceId=ab%2Fc&language=es_mx&tag=a&tag=b+c&flag");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->scheme, "fennowick");
  EXPECT_EQ(m->path, "load");
  const std::vector<std::pair<std::string, std::string>> expected = {{"appId", "12"},
                                                                     {"learningResourceId", "ab/c"},
                                                                     {"language", "es_mx"},
                                                                     {"tag", "a,b c"},
                                                                     {"flag", ""}};
  ASSERT_EQ(m->args.size(), expected.size());
  std::size_t i = 0;
  for (const auto& [k, v] : m->args) {
    EXPECT_EQ(k, expected[i].first);
    EXPECT_EQ(v, expected[i].second);
    ++i;
  }
  EXPECT_EQ(WebViewMessage::Parse("fennowick://url")->path, "url");
  EXPECT_TRUE(WebViewMessage::Parse("fennowick://")->path.empty());
  // Text without a scheme gives no message at all, unlike a bare scheme, which gives a message
  // with an empty path.
  EXPECT_FALSE(WebViewMessage::Parse("no scheme here"));
  // %25 decodes to a percent sign, while the cut-off %2 at the end is not a full escape and stays
  // as written.
  EXPECT_EQ(WebViewMessage::UrlDecode("100%25%2"), "100%%2");
}

TEST(HeadlessWebViewTest, RegisteredSchemesBecomeMessagesOtherNavigationsLoadPages) {
  HeadlessWebView view;
  std::vector<std::string> events;
  auto c1 =
      view.onMessage.Connect([&](const WebViewMessage& m) { events.push_back("msg:" + m.path); });
  auto c2 =
      view.onPageStarted.Connect([&](const std::string& url) { events.push_back("start:" + url); });
  auto c3 =
      view.onPageFinished.Connect([&](const std::string& url) { events.push_back("done:" + url); });
  view.AddUrlScheme("fennowick");
  // Load only records the address here; the start and finish events come from the two driver calls
  // below.
  view.Load("https://launcher/home");
  view.PageStarted("https://launcher/home");
  view.PageFinished();
  // True means the address was taken as a message and the page stays; false means an ordinary
  // navigation, which raises a start event of its own.
  EXPECT_TRUE(view.NavigateFromPage("fennowick://load?appId=1"));
  EXPECT_FALSE(view.NavigateFromPage("https://launcher/page2"));
  EXPECT_EQ(events,
            (std::vector<std::string>{"start:https://launcher/home", "done:https://launcher/home",
                                      "msg:load", "start:https://launcher/page2"}));
  // Holds what the program asked for through Load; the page the view moved to by itself is not
  // listed.
  EXPECT_EQ(view.loadedUrls(), (std::vector<std::string>{"https://launcher/home"}));
  EXPECT_TRUE(view.CanGoBack());
  view.GoBack();
  EXPECT_EQ(view.url(), "https://launcher/home");
  EXPECT_TRUE(view.CanGoForward());
  view.EvaluateJavaScript("UpdateAttempt(-1,-1,\"{}\");");
  EXPECT_EQ(view.scripts(), (std::vector<std::string>{"UpdateAttempt(-1,-1,\"{}\");"}));
  view.Hide(0.4f);
  view.Show(0.0f);
  EXPECT_EQ(view.visibilityChanges(),
            (std::vector<HeadlessWebView::Visibility>{{false, 0.4f}, {true, 0.0f}}));
}

TEST(HeadlessVideoPlayerTest, PlaysAfterTheDriverPreparesAndFollowsTheClock) {
  HeadlessVideoPlayer player;
  int prepared = 0, loops = 0;
  auto c1 = player.prepareCompleted.Connect([&] { ++prepared; });
  auto c2 = player.loopPointReached.Connect([&] { ++loops; });
  player.url("file:///videos/intro.mp4");
  // Play before the video is ready starts preparing and is remembered, so playback begins by
  // itself when the driver completes the preparation.
  player.Play();
  EXPECT_TRUE(player.preparing());
  EXPECT_FALSE(player.isPlaying());
  // 90 frames at 30 per second make the length 3.0 seconds; one second of the clock therefore
  // lands on frame 30.
  player.CompletePrepare(90, 30.0, 640, 360);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_DOUBLE_EQ(player.length(), 3.0);
  player.Advance(1.0);
  EXPECT_EQ(player.frame(), 30);
  player.Pause();
  player.Advance(1.0);
  EXPECT_EQ(player.frame(), 30);
  // Seeking by frame moves the time along with it: 60 / 30 = 2.0 seconds, even while paused.
  player.frame(60);
  EXPECT_DOUBLE_EQ(player.time(), 2.0);
  player.Play();
  // From 2.0 seconds this runs 4 seconds past the end. The end is reported once, and the player
  // stops on the last frame, 89, as frames count from 0.
  player.Advance(5.0);
  EXPECT_EQ(loops, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 89);

  std::string error;
  auto c3 = player.errorReceived.Connect([&](const std::string& e) { error = e; });
  // A new source discards the prepared state, so the player has to be prepared again; a failure
  // reports its text and leaves it unprepared.
  player.url("file:///videos/missing.mp4");
  EXPECT_FALSE(player.isPrepared());
  player.Prepare();
  player.FailPrepare("not found");
  EXPECT_EQ(error, "not found");
  EXPECT_FALSE(player.isPrepared());
}

TEST(HeadlessVideoPlayerTest, PreparedPlayerDrawsIntoATextureOfTheVideosSize) {
  HeadlessVideoPlayer player;
  player.url("file:///videos/intro.mp4");
  player.Prepare();
  // There is no texture while preparing, because the size of the video is known only when
  // preparation completes.
  EXPECT_EQ(player.texture(), nullptr);
  player.CompletePrepare(90, 30.0, 640, 360);
  ASSERT_NE(player.texture(), nullptr);
  EXPECT_EQ(player.texture()->width(), 640);
  EXPECT_EQ(player.texture()->height(), 360);
  player.url("file:///videos/other.mp4");
  EXPECT_EQ(player.texture(), nullptr) << "a new source has no picture until it is prepared";
}

TEST(HeadlessXrRuntimeTest, StartsAsTheDriverSaysAndReadsPosesFromTheInputState) {
  // The input state is shared by the whole process. Resetting it here and at the end keeps poses
  // and haptic requests from crossing between tests.
  Input::Reset();
  HeadlessXrRuntime xr;
  xr.SetStartSucceeds(false);
  EXPECT_FALSE(xr.Start());
  EXPECT_FALSE(xr.isRunning());
  xr.SetStartSucceeds(true);
  EXPECT_TRUE(xr.Start());
  xr.Stop();
  // A refused start counts as a call too, so both attempts show up here.
  EXPECT_EQ(xr.startCalls(), 2);
  EXPECT_EQ(xr.stopCalls(), 1);

  XRPose head;
  head.position = Vector3(0.0f, 1.6f, 0.0f);
  head.tracked = true;
  // The pose is set on the input state, not on the runtime, and the haptic request below lands
  // there as well: the runtime passes both through.
  Input::state().SetHeadPose(head);
  Input::state().BeginFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(xr.headPose().position.y, 1.6f);
  xr.SendHapticImpulse(XRHand::Right, 0.5f, 0.1f);
  ASSERT_EQ(Input::state().hapticRequests().size(), 1u);
  EXPECT_EQ(Input::state().hapticRequests()[0].hand, XRHand::Right);
  Input::Reset();
}

}  // namespace
}  // namespace engine
