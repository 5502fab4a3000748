// Narration: when a card's clip plays, muting, the mute switch's animation, the flat build,
// and a stopped clip's late end notice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/Crypto.h"
#include "platform/assets/AudioLoader.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/narration/TTSAudioLoader.h"
#include "resource_ui/narration/TTSController.h"
#include "resource_ui/narration/TTSMute.h"
#include "resource_ui/narration/UIDataNarration.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using UI::ResourceUI::AudioStatus;
using UI::ResourceUI::TTSAudioLoader;
using UI::ResourceUI::TTSController;
using UI::ResourceUI::TTSMute;
using UI::ResourceUI::UIRootLoader;

// Plays narration clips under a virtual clock of 60 frames a second, with each download answered
// by a scripted reply, so delays can be measured exactly by running frames. A test makes a loader
// through the controller, hands it to Play with a completion, waits until its status leaves
// NotLoaded, and then counts the time until its audio source sounds. Completions write to one
// shared list, which shows which of them ran and in what order. SetUp leaves VR on and the welcome
// screen completed; tests that need another start change that before they call Play.
class TTSControllerTest : public AssetTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    AssetTest::SetUp();
    engine::Time::UseVirtualClock(kFrame);
    engine::Application::isVR(true);
    loader = engine::UIFactory::CreateCanvas()->sceneObject()->AddComponent<UIRootLoader>();
    loader->welcomeScreenCompleted = true;
    for (const char* clip : {"card-1.wav", "card-2.wav"})
      Serve(clip);
    controller = TTSController::Instance();
  }
  // The VR flag is set through a static call and does not belong to the fixture, so it is put back
  // for whatever test runs next.
  void TearDown() override {
    engine::Application::isVR(false);
    AssetTest::TearDown();
  }
  // Answers each GET for that clip with status 200 and the given bytes. The path is relative to
  // the audio loader's base address, so it must be the same name that is given to
  // CreateTTSAudioLoader.
  void Serve(const std::string& path, std::vector<std::uint8_t> bytes = Media("tone.wav")) {
    script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + path,
                   ScriptedResponse::Bytes(200, std::move(bytes)));
  }
  // A silent mono 16-bit WAV file of that many seconds at 8 kHz.
  static std::vector<std::uint8_t> SilentWav(int seconds) {
    const uint32_t rate = 8000;
    // Two bytes for each sample: 3 seconds give 8000 * 2 * 3 = 48000 bytes.
    const uint32_t dataBytes = rate * 2 * static_cast<uint32_t>(seconds);
    std::vector<std::uint8_t> out;
    // Copies exactly four characters, so a tag must have at least four; that is why "fmt " is
    // written with its trailing space.
    const auto text = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    // WAV numbers are little-endian, so the lowest byte is written first, whatever the byte order
    // of the machine.
    const auto u32 = [&out](uint32_t v) {
      for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&out](uint16_t v) {
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out the first eight bytes of the file. For 3 seconds it is 36 + 48000 =
    // 48036, in a file of 48044 bytes.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    // Zero samples are silence in signed 16-bit audio, so extending the vector with zeros writes
    // the whole data chunk.
    out.resize(out.size() + dataBytes, 0);
    return out;
  }
  // A loader may have no audio source yet, which counts as not sounding.
  static bool Sounding(const TTSAudioLoader* clip) {
    return clip->audioSource && clip->audioSource->isPlaying();
  }
  // Seconds from now until the clip is heard, or -1 within the limit.
  static double SecondsUntilHeard(const TTSAudioLoader* clip, double limit = 5.0) {
    const double start = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - start < limit) {
      // A frame runs before the first look, so a clip that is heard gives a value above 0 and one
      // that is not gives -1. Callers can therefore test the sign alone.
      engine::Player::Run(1);
      if (Sounding(clip)) return engine::Time::timeAsDouble() - start;
    }
    return -1.0;
  }
  static void RunUntilReady(const TTSAudioLoader* clip) {
    // A failed download ends the wait as well, since HasErrored also differs from NotLoaded. Tests
    // that need a usable clip assert IsReady or wait for the sound afterwards.
    engine::Player::RunUntil([clip] { return clip->audioStatus != AudioStatus::NotLoaded; }, 60);
  }

  UIRootLoader* loader = nullptr;
  TTSController* controller = nullptr;
  // Names written by the completions, in the order in which they were called.
  std::vector<std::string> finished;
};

TEST_F(TTSControllerTest, AFirstCardStartsTwoAndAHalfSecondsAfterTheWelcomeScreen) {
  loader->welcomeScreenCompleted = false;
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("card-1.wav");
  controller->Play(card, [this] { finished.push_back("card 1"); });
  RunUntilReady(card);
  ASSERT_EQ(card->audioStatus, AudioStatus::IsReady);
  // One second passes with the clip ready. If the delay were counted from readiness, the clip
  // would be heard about 1.5 s after the welcome screen ends, not 2.5 s.
  engine::Player::Run(60);
  EXPECT_FALSE(Sounding(card)) << "waits for the welcome screen";
  EXPECT_TRUE(controller->isPlaying()) << "but is the narration waited for";
  loader->welcomeScreenCompleted = true;
  // Three frames of tolerance are 0.05 s, so 2.45 to 2.55 s is accepted.
  EXPECT_NEAR(SecondsUntilHeard(card), 2.5, 3 * kFrame);
  EXPECT_EQ(card->audioStatus, AudioStatus::IsPlaying);
  engine::Player::RunUntil([card] { return card->audioStatus == AudioStatus::HasPlayed; }, 60);
  EXPECT_EQ(finished, std::vector<std::string>{"card 1"});
  EXPECT_FALSE(controller->isPlaying());
}

TEST_F(TTSControllerTest, ALaterCardStartsHalfASecondAfterItsClipIsReady) {
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("card-2.wav");
  // An empty completion is allowed; this test only measures the start.
  controller->Play(card, {});
  RunUntilReady(card);
  EXPECT_NEAR(SecondsUntilHeard(card), 0.5, 3 * kFrame);
}

TEST_F(TTSControllerTest, SpeechIsFetchedForTheTextAndPlayed) {
  // The address of the speech file holds the hash of the text, so this string must match the one
  // given to CreateTTSAudioLoader below to the letter. A changed character would lead to an
  // address other than the scripted one.
  const std::string md5 = WebPlatform::Crypto::Md5UpperHex("Check the flame sensor.");
  script->Always(HttpMethod::Put, "https://tts.test/v1/TTSv2", ScriptedResponse::Text(200, ""));
  script->Always(HttpMethod::Get, std::string(kCdn) + "/tts/en_us/" + md5 + ".ogg",
                 ScriptedResponse::Bytes(200, Media("tone.ogg")));
  TTSAudioLoader* card =
      controller->CreateTTSAudioLoader("card-3", "en_us", "Check the flame sensor.");
  controller->Play(card, {});
  RunUntilReady(card);
  ASSERT_EQ(card->audioStatus, AudioStatus::IsReady);
  EXPECT_GT(SecondsUntilHeard(card), 0.0);
}

TEST_F(TTSControllerTest, MutingStopsAtOnceAndUnmutingDoesNotRestart) {
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("card-1.wav");
  controller->Play(card, [this] { finished.push_back("stopped"); });
  RunUntilReady(card);
  ASSERT_GT(SecondsUntilHeard(card), 0.0);
  controller->Mute(true);
  // No frame has run since Mute, so the stop, the status and the completion must all have happened
  // inside that call.
  EXPECT_FALSE(Sounding(card));
  EXPECT_EQ(card->audioStatus, AudioStatus::HasStopped);
  EXPECT_FALSE(controller->isPlaying());
  EXPECT_EQ(finished, std::vector<std::string>{"stopped"}) << "the stop gives the completion";
  controller->Mute(false);
  // Two seconds is well past the half-second start delay, so -1 here means that unmuting did not
  // bring the clip back.
  EXPECT_LT(SecondsUntilHeard(card, 2.0), 0.0);
  EXPECT_EQ(finished.size(), 1u) << "the late end notice of the stopped clip is ignored";

  controller->Mute(true);
  TTSAudioLoader* next = controller->CreateTTSAudioLoader("card-2.wav");
  controller->Play(next, [this] { finished.push_back("muted"); });
  RunUntilReady(next);
  EXPECT_LT(SecondsUntilHeard(next, 2.0), 0.0) << "muted: Play does nothing";
  EXPECT_FALSE(controller->isPlaying());
}

TEST_F(TTSControllerTest, AStoppedClipsLateEndNoticeLeavesTheNewerNarration) {
  TTSAudioLoader* first = controller->CreateTTSAudioLoader("card-1.wav");
  TTSAudioLoader* second = controller->CreateTTSAudioLoader("card-2.wav");
  // Both clips are loaded before the first Play, so a slow download cannot hide what the switch
  // between them does.
  RunUntilReady(first);
  RunUntilReady(second);
  controller->Play(first, [this] { finished.push_back("first"); });
  ASSERT_GT(SecondsUntilHeard(first), 0.0);
  // The next card becomes active while the first one speaks.
  controller->Play(second, [this] { finished.push_back("second"); });
  // Checked before another frame runs: Play itself stops the clip that was speaking.
  EXPECT_EQ(first->audioStatus, AudioStatus::HasStopped);
  engine::Player::Run(5);  // the first clip's end notice arrives now
  EXPECT_EQ(controller->currentPlaying.get(), second) << "the newer one stays current";
  EXPECT_GT(SecondsUntilHeard(second), 0.0) << "and is heard";
  engine::Player::RunUntil([second] { return second->audioStatus == AudioStatus::HasPlayed; }, 60);
  // The first completion comes from being stopped and the second from reaching the end. The late
  // notice adds no third entry.
  EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
  EXPECT_NE(first->audioStatus, AudioStatus::HasPlayed);
}

TEST_F(TTSControllerTest, AClipThatDoesNotLoadWaitsUntilAnotherNarrationReplacesIt) {
  script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "gone.wav",
                 ScriptedResponse::Text(404, "no"));
  TTSAudioLoader* broken = controller->CreateTTSAudioLoader("gone.wav");
  controller->Play(broken, [this] { finished.push_back("broken"); });
  // 120 frames are two seconds, enough to pass the half-second delay. The failed clip still holds
  // the place of the current narration and its completion has not been called.
  engine::Player::Run(120);
  EXPECT_EQ(broken->audioStatus, AudioStatus::HasErrored);
  EXPECT_EQ(controller->currentPlaying.get(), broken);
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("card-1.wav");
  controller->Play(card, [this] { finished.push_back("card"); });
  EXPECT_GT(SecondsUntilHeard(card), 0.0);
  engine::Player::RunUntil([card] { return card->audioStatus == AudioStatus::HasPlayed; }, 60);
  // Being replaced does not call the completion of the broken clip either, so "broken" is missing
  // from the list.
  EXPECT_EQ(finished, std::vector<std::string>{"card"});
}

TEST_F(TTSControllerTest, TheFlatBuildDownloadsTheClipButNeverPlaysIt) {
  engine::Application::isVR(false);
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("card-1.wav");
  controller->Play(card, [this] { finished.push_back("card"); });
  RunUntilReady(card);
  EXPECT_EQ(card->audioStatus, AudioStatus::IsReady);
  EXPECT_EQ(
      script->CountRequests(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "card-1.wav"),
      1u);
  // Three seconds is longer than both start delays seen above, 0.5 s and 2.5 s.
  EXPECT_LT(SecondsUntilHeard(card, 3.0), 0.0);
  EXPECT_FALSE(controller->isPlaying());
  EXPECT_TRUE(finished.empty());
}

TEST_F(TTSControllerTest, TheMuteSwitchAnimatesOneGlyphEveryHalfSecondWhileNarrating) {
  auto* object = engine::UIFactory::CreateUIObject("Mute");
  auto* toggle = object->AddComponent<engine::Toggle>();
  // The object stays inactive while its glyphs are assigned, so that they are all in place when it
  // is activated. The checks right after activation expect them to be hidden already.
  object->SetActive(false);
  auto* mute = object->AddComponent<TTSMute>();
  const auto glyph = [object](const char* name) {
    return engine::UIFactory::CreateUIObject(name, object->transform())
        ->AddComponent<UI::FontIcon>();
  };
  mute->onIcon = glyph("On");
  mute->muteIcon = glyph("Muted");
  for (const char* name : {"Wave 1", "Wave 2", "Wave 3"})
    mute->animationIcons.push_back(glyph(name));
  object->SetActive(true);
  EXPECT_FALSE(mute->onIcon->enabled()) << "every glyph starts hidden";
  EXPECT_FALSE(mute->animationIcons[0]->enabled());
  engine::Player::Run(1);
  EXPECT_TRUE(mute->onIcon->enabled());
  EXPECT_FALSE(mute->muteIcon->enabled());

  // The clip must outlast the two seconds watched below, or the narration would end in the middle
  // of the cycle.
  Serve("long.wav", SilentWav(3));
  TTSAudioLoader* card = controller->CreateTTSAudioLoader("long.wav");
  controller->Play(card, {});
  // The glyph shown at each frame of the first two seconds, as runs of equal glyphs.
  std::vector<std::pair<int, int>> runs;
  for (int frame = 0; frame < 120; ++frame) {
    engine::Player::Run(1);
    int index = -1;
    for (size_t i = 0; i < mute->animationIcons.size(); ++i) {
      // -1 stands for no glyph and -2 for more than one. With glyphs 1 and 2 both enabled, index
      // becomes 1 and then -2, which matches none of the expected runs.
      if (mute->animationIcons[i]->enabled()) index = index == -1 ? static_cast<int>(i) : -2;
    }
    EXPECT_FALSE(mute->onIcon->enabled());
    // A change of glyph opens a new run, and each frame adds one to the last run. 120 frames at 30
    // a glyph give the four runs 0, 1, 2, 0.
    if (runs.empty() || runs.back().first != index) runs.push_back({index, 0});
    ++runs.back().second;
  }
  // Stops here if there are fewer runs, because runs[3] is read below.
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0].first, 0);
  // One glyph for each half second (30 frames, one more where the clock rounds down).
  EXPECT_EQ(runs[1].first, 1);
  EXPECT_NEAR(runs[1].second, 30, 1);
  EXPECT_EQ(runs[2].first, 2);
  EXPECT_NEAR(runs[2].second, 30, 1);
  EXPECT_EQ(runs[3].first, 0) << "back to the first after the last";
  EXPECT_TRUE(controller->isPlaying());

  // Switching the toggle on means muted. The controller follows at once, while the glyphs change
  // with the next frame.
  toggle->isOn(true);
  EXPECT_TRUE(controller->mute);
  EXPECT_FALSE(controller->isPlaying());
  engine::Player::Run(1);
  EXPECT_TRUE(mute->muteIcon->enabled());
  EXPECT_FALSE(mute->onIcon->enabled());
  EXPECT_FALSE(mute->animationIcons[2]->enabled());
  EXPECT_FLOAT_EQ(mute->animationStartTime, -1.0f);
  toggle->isOn(false);
  engine::Player::Run(1);
  EXPECT_TRUE(mute->onIcon->enabled());
}

TEST_F(TTSControllerTest, ARecordNarratesItsAudioPropertyOrItsText) {
  namespace Narration = UI::ResourceUI::UIDataNarration;
  auto card = std::make_shared<UI::ResourceUI::UIData>("Card");
  EXPECT_EQ(Narration::InitializeAudioPropertyData(card), nullptr) << "no audio property";
  // Without an audio property nothing starts and the completion is dropped: "nothing" never
  // appears in the list checked further down.
  Narration::PlayAudio(card, [this] { finished.push_back("nothing"); });
  EXPECT_FALSE(controller->isPlaying());

  card->SetPropertyData(std::make_shared<UI::ResourceUI::AudioPropertyData>("audio", "card-1.wav"));
  TTSAudioLoader* clip = Narration::InitializeAudioPropertyData(card);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(Narration::Loader(card), clip);
  Narration::PlayAudio(card, [this] { finished.push_back("card"); });
  RunUntilReady(clip);
  EXPECT_GT(SecondsUntilHeard(clip), 0.0);
  Narration::StopAudio(card);
  EXPECT_EQ(clip->audioStatus, AudioStatus::HasStopped);
  EXPECT_FALSE(controller->isPlaying());
  // The entry comes from StopAudio, which completes the narration just as muting does.
  EXPECT_EQ(finished, std::vector<std::string>{"card"});

  // Becoming active again makes a new loader, here from the card's text.
  TTSAudioLoader* spoken = Narration::InitializeTTS(card, "en_us", "Close the door.");
  ASSERT_NE(spoken, nullptr);
  EXPECT_NE(spoken, clip);
  // The card now points to the new loader. The old one is not destroyed and remains a child of the
  // controller.
  EXPECT_EQ(Narration::Loader(card), spoken);
  EXPECT_EQ(clip->transform()->parent(), controller->transform()) << "loaders stay with it";
}

}  // namespace
}  // namespace Quorvanta::Tests
