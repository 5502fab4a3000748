// A card's narration when it becomes current: which clip is made, the admin edit mode's
// stop, and the VR hold of the answer controls until the narration has played or failed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/narration/TTSAudioLoader.h"
#include "resource_ui/narration/TTSController.h"
#include "resource_ui/narration/UIDataNarration.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using UI::ResourceUI::AudioPropertyData;
using UI::ResourceUI::AudioStatus;
using UI::ResourceUI::BoolPropertyData;
using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::TTSAudioLoader;
using UI::ResourceUI::TTSController;
namespace Narration = UI::ResourceUI::UIDataNarration;
using Card = std::shared_ptr<ProcedureGuideCardElementData>;

// Follows a card's narration from the moment the guide makes the card current to the release of
// its answer controls. Audio requests are answered by scripted replies, one with a real clip and
// one with an error, and the clock is virtual, so a test advances playback itself and reads the
// clip's status. What happens depends on state that must be set before Start: VR, edit mode, mute,
// and the window's speech setting. Much of that state is shared by the whole process, so set-up
// and tear-down both put it back.
class GuideCardNarrationTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // Time advances in fixed steps of a sixtieth of a second, so playback doesn't depend on how
    // fast the machine is.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    loader = engine::UIFactory::CreateCanvas()
                 ->sceneObject()
                 ->AddComponent<UI::ResourceUI::UIRootLoader>();
    loader->welcomeScreenCompleted = true;
    Json::JsonLoaderObject::finishedLoading() = true;
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "training";
    ActivityController::currentLearningResource() = resource;
    ProcedureGuideModel::Get().Reset();
    // The controller is a shared instance, so a mute left over from another test would suppress
    // the narration here.
    TTSController::Instance()->mute = false;
    NewWindow();
    script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "inducer.wav",
                   ScriptedResponse::Bytes(200, Media("tone.wav")));
    script->Always(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + "missing.wav",
                   ScriptedResponse::Text(404, "not found"));
  }
  // VR, edit mode, the guide model, the current resource and the loading flag outlive the fixture
  // and would change the next test's guide. The base class is torn down last, after everything
  // built on it.
  void TearDown() override {
    engine::Application::isVR(false);
    AdminController::Instance()->adminEditMode(false);
    ProcedureGuideModel::Get().Reset();
    ProcedureGuideWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    AssetTest::TearDown();
  }
  void NewWindow() {
    // Lets one test run several guides in turn: the model forgets the old one, while the loader
    // simply gets a further window.
    ProcedureGuideModel::Get().Reset();
    window = std::make_shared<ProcedureGuideWindowData>("Troubleshooting guide");
    loader->sceneData.push_back(window);
  }
  // One question card with an answer below it, the answer the target; started at once.
  Card Start(const std::optional<std::string>& audio, bool waitForAudio = false) {
    card = std::make_shared<ProcedureGuideCardElementData>("Inducer");
    card->question("Does the inducer motor run?");
    // An absent clip and an empty address are different cases: without a value no property is set,
    // whereas "" sets a property that holds no address.
    if (audio) card->SetPropertyData(std::make_shared<AudioPropertyData>("audio", *audio));
    if (waitForAudio) card->waitForAudioToComplete(true);
    auto end = std::make_shared<ProcedureGuideCardElementData>("Yes");
    end->answer("Yes");
    card->childrenIDs.push_back(end->id);
    window->childrenIDs.push_back(card->id);
    loader->sceneData.push_back(card);
    loader->sceneData.push_back(end);
    // The window's id is the key and the end card's id the value; this is how the target is
    // stored, and the path to it leads through the question card.
    loader->answers.push_back({window->id, end->id});
    // Comes last because it starts the guide: cards refer to each other by id, so the scene data,
    // child lists and target entry must be in place by now.
    window->Initialize();
    return card;
  }

  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<ProcedureGuideWindowData> window;
  Card card;
};

TEST_F(GuideCardNarrationTest, TheRecordedClipComesFirstThenSpeechWhenTheWindowAllowsIt) {
  // The speech setting has three states: on, off, and not set at all. The last flag is the
  // expected result, whether a narration loader exists once the card is current.
  struct Case {
    const char* name;
    std::optional<std::string> audio;
    std::optional<bool> allowTTS;
    bool loader;
  };
  const Case cases[] = {
      {"recorded clip", std::string("inducer.wav"), false, true},
      {"speech, allowTTS absent", std::nullopt, std::nullopt, true},
      {"speech switched off", std::nullopt, false, false},
      {"empty clip address, speech off", std::string(""), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWindow();
    // Without a value the property is left off the window entirely; the second case shows that
    // speech is then allowed. It has to be set before Start, where the choice of narration is
    // made.
    if (c.allowTTS) {
      window->SetPropertyData(std::make_shared<BoolPropertyData>("allowTTS", *c.allowTTS));
    }
    Start(c.audio);
    ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), card);
    EXPECT_EQ(Narration::Loader(card) != nullptr, c.loader);
    EXPECT_TRUE(card->buttonsEnabled) << "outside VR nothing waits for the narration";
  }
}

// A card whose clip was taken away, shown again, narrates nothing: the table keeps no
// stale loader that the next play would start again.
TEST_F(GuideCardNarrationTest, ACardWithoutItsClipAnyMoreDoesNotReplayTheOldOne) {
  engine::Application::isVR(true);
  // With speech switched off, the clip is the card's only source of narration, so nothing can take
  // its place once it is removed.
  window->SetPropertyData(std::make_shared<BoolPropertyData>("allowTTS", false));
  Start(std::string("inducer.wav"));
  TTSAudioLoader* clip = Narration::Loader(card);
  ASSERT_NE(clip, nullptr);
  // The second argument limits the wait, so a clip that never finishes fails at the following
  // check instead of hanging the test.
  engine::Player::RunUntil([clip] { return clip->audioStatus == AudioStatus::HasPlayed; }, 900);
  ASSERT_EQ(clip->audioStatus, AudioStatus::HasPlayed);

  card->DeletePropertyDataOfType(typeid(AudioPropertyData));
  // Makes the card current a second time, which must drop its old loader because the card now has
  // no source.
  card->SetAsActiveCard();
  EXPECT_EQ(Narration::Loader(card), nullptr);
  // Gives a wrongly kept loader time to start; checking at once could miss a delayed replay.
  engine::Player::Run(30);
  EXPECT_EQ(clip->audioStatus, AudioStatus::HasPlayed) << "the old clip is not played again";
  EXPECT_EQ(TTSController::Instance()->currentPlaying.get(), nullptr);
}

TEST_F(GuideCardNarrationTest, TheAdminEditModeMakesNoNarration) {
  // Edit mode is switched on before the guide starts, because narration is made when the card
  // becomes current.
  AdminController::Instance()->adminEditMode(true);
  Start(std::string("inducer.wav"));
  EXPECT_EQ(Narration::Loader(card), nullptr);
}

TEST_F(GuideCardNarrationTest, InVrTheControlsWaitForTheClipToPlay) {
  engine::Application::isVR(true);
  Start(std::string("inducer.wav"), true);
  TTSAudioLoader* clip = Narration::Loader(card);
  ASSERT_NE(clip, nullptr);
  // The hold begins when the card becomes current, before the clip has even loaded, and it lasts
  // through playback until the status is HasPlayed.
  EXPECT_FALSE(card->buttonsEnabled);
  engine::Player::RunUntil([clip] { return clip->audioStatus == AudioStatus::IsPlaying; }, 120);
  ASSERT_EQ(clip->audioStatus, AudioStatus::IsPlaying);
  EXPECT_FALSE(card->buttonsEnabled) << "still playing";
  engine::Player::RunUntil([clip] { return clip->audioStatus == AudioStatus::HasPlayed; }, 600);
  ASSERT_EQ(clip->audioStatus, AudioStatus::HasPlayed);
  EXPECT_TRUE(card->buttonsEnabled);
}

TEST_F(GuideCardNarrationTest, InVrAFailedClipOrMutedNarrationHoldsNothing) {
  engine::Application::isVR(true);
  Start(std::string("missing.wav"), true);
  EXPECT_FALSE(card->buttonsEnabled);
  // The controls are held at first here too, since the failure is known only after the reply
  // arrives. Without the release on failure the learner would be stuck on this card.
  engine::Player::RunUntil([this] { return card->buttonsEnabled; }, 120);
  EXPECT_TRUE(card->buttonsEnabled) << "a clip that fails releases the controls";

  NewWindow();
  // Muting has to come before Start, since the decision to hold is made there; afterwards the
  // controls are usable at once, without any waiting.
  TTSController::Instance()->mute = true;
  Start(std::string("inducer.wav"), true);
  EXPECT_TRUE(card->buttonsEnabled) << "muted narration is never waited for";
  TTSController::Instance()->mute = false;
}

TEST_F(GuideCardNarrationTest, WithoutTheMarkVrPlaysTheNarrationWithoutHolding) {
  engine::Application::isVR(true);
  Start(std::string("inducer.wav"), false);
  // Both halves matter: the narration does exist in VR, but without the card's wait mark it
  // doesn't disable the controls.
  EXPECT_NE(Narration::Loader(card), nullptr);
  EXPECT_TRUE(card->buttonsEnabled);
}

using GuideCardChoiceTest = GuideCardNarrationTest;

TEST_F(GuideCardChoiceTest, ATopLevelCardWithOneAnswerGoesOnOnceItsWindowHasAView) {
  auto single = std::make_shared<ProcedureGuideCardElementData>("Safety first");
  auto below = std::make_shared<ProcedureGuideCardElementData>("Checked");
  below->answer("Done");
  single->childrenIDs.push_back(below->id);
  // The single card enters the window's list before Start adds the question card, so it is the
  // first top-level card and yet not the start of the path.
  window->childrenIDs.push_back(single->id);
  loader->sceneData.push_back(single);
  loader->sceneData.push_back(below);
  // The target lies elsewhere, so the path gives the single card no choice.
  Start(std::nullopt);
  ASSERT_EQ(ProcedureGuideModel::Get().state().correctAnswerPath.front(), card->id);
  EXPECT_EQ(single->correctAnswerIndex(), -1);
  EXPECT_EQ(below->correctAnswerIndex(), -1) << "not a top-level card";

  // The content parent is where the window's view is placed, so it is set before drawing. Drawing
  // creates the view, and the single card's index then changes from -1 to 0, its only child.
  window->contentParent = loader->transform();
  window->Draw();
  ASSERT_NE(window->windowView(), nullptr);
  EXPECT_EQ(single->correctAnswerIndex(), 0);
  EXPECT_EQ(card->correctAnswerIndex(), 0) << "the path's own card keeps its choice";

  // The view drawn above still belongs to the window, so this shows that the result depends on the
  // VR setting as well.
  engine::Application::isVR(true);
  EXPECT_EQ(single->correctAnswerIndex(), -1) << "VR has no window view";
}

}  // namespace
}  // namespace Quorvanta::Tests
