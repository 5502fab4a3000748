// The conversation's chat window on its world-space canvas, and the scene component that
// opens it: chat column, reply area, rewind, the face and the end of a conversation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "tests/guides/conversation/ConversationSceneFixture.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationCardElementData;
using UI::ResourceUI::ConversationCardView;
using UI::ResourceUI::ConversationDefinition;
using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowData;
using UI::ResourceUI::ConversationWindowView;
using UI::ResourceUI::ConversationWindowViewCreator;
using UI::ResourceUI::GuideCardViewState;
using UI::ResourceUI::UIData;

// Tests the chat window on the customer's canvas and the creator component that opens it. SetUp
// adds a greeting with one wrong and one right reply; Open asks the creator for a conversation,
// runs two frames and returns the view stored on the window record. From there the tests answer
// through Choose or the buttons, run frames so the view can follow the model, and compare the
// model's current card with the column from Layout. The two suite names below share this fixture:
// one is for the window, the other for the creator, with its face download, canvas fading and
// finish event.
class ConversationFixture : public ConversationSceneFixture<AssetTest> {
 protected:
  void SetUp() override {
    ConversationSceneFixture::SetUp();
    // "Homeowner": greeting -> wrong leaf, right -> thanks (the end).
    greeting = Add(window, "Hi, the furnace won't heat. Can you look at it?", "");
    rude = Add(greeting, "Fine, I'll call someone else.", "Not today.");
    polite = Add(greeting, "Thanks! It has been cold all morning.", "I'll take a look.");
    ConversationDefinition definition;
    definition.answerID = polite->id;
    creator->conversations.push_back(std::move(definition));
  }
  // The scenario parameter "Allow_PG_Rewind" answers `value`.
  void RewindParameter(const std::string& value) {
    // The value is captured by copy because the function is called later, when the window opens.
    // Other keys get an empty reply.
    ConversationModel::Get().requestParameter = [value](const std::string& key,
                                                        std::function<void(std::string)> reply) {
      reply(key == "Allow_PG_Rewind" ? value : std::string());
    };
  }
  // Returns null when the window has not opened within two frames, for example while the face is
  // still downloading; such tests go on running frames and call view() again.
  ConversationWindowView* Open(int index = 0) {
    creator->CreateConverationWindow(index);
    engine::Player::Run(2);
    return view();
  }
  ConversationWindowView* view() const {
    return dynamic_cast<ConversationWindowView*>(window->resourceElement.get());
  }
  // The base fixture starts the canvas at alpha 0 here, so a value of 1 shows that the creator has
  // made it visible.
  float canvasAlpha() const { return creator->canvasGroup()->alpha(); }

  Card greeting, rude, polite;
};

using ConversationViewTest = ConversationFixture;
using ConversationCreatorTest = ConversationFixture;

TEST_F(ConversationViewTest, TheChatHangsOnTheCanvasBesideTheFaceWithTheRepliesInTheReplyArea) {
  ConversationWindowView* chat = Open();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->transform()->parent(), canvas->transform());
  EXPECT_EQ(chat->windowAlignment(), UI::WindowAlignment::WorldSpace);
  EXPECT_TRUE(chat->isVisible()) << "shown at once";
  ASSERT_NE(chat->customerFace, nullptr);
  EXPECT_EQ(chat->customerFace->texture(), face);
  EXPECT_EQ(chat->replyArea.get(), chat->transform()->Find("InputOptions/Background/TextWindow"));
  ASSERT_NE(chat->footerCanvasGroup, nullptr);
  EXPECT_FALSE(chat->footerCanvasGroup->sceneObject()->activeSelf()) << "the footer stays hidden";
  auto* scroll = dynamic_cast<engine::RectTransform*>(chat->transform()->Find("ScrollView"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->offsetMin(), engine::Vector2(400, 60))
      << "right of the face, above the replies";

  const auto controls = chat->ReplyControls();
  EXPECT_EQ(controls.texts, (std::vector<std::string>{"Not today.", "I'll take a look."}));
  EXPECT_FALSE(controls.dropdown);
  // Two buttons of 168 and the gap of 4 fill a row of 340.
  EXPECT_EQ(controls.widths, (std::vector<float>{168.0f, 168.0f})) << "halves 4 apart";

  // The reply area holds the current card's buttons, not the card.
  ASSERT_NE(chat->answerButton1, nullptr);
  ASSERT_NE(chat->answerButton2, nullptr);
  EXPECT_TRUE(chat->answerButton1->transform()->IsChildOf(chat->replyArea.get()));
  EXPECT_EQ(chat->answerButton2->GetComponentInChildren<engine::Text>(true)->text(),
            "I'll take a look.");
  chat->answerButton2->onClick.Invoke();
  // The second click comes before a frame has run. If it counted, the chat would act twice on one
  // reply, and polite would no longer be the current card.
  chat->answerButton2->onClick.Invoke();
  engine::Player::Run(2);
  ASSERT_EQ(ConversationModel::Get().currentCard(), polite) << "one click moves on once";
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, true);
  EXPECT_TRUE(chat->answerButton1->sceneObject()->activeSelf());
  // The button is reused and not rebuilt: the first one now carries the end card's text and the
  // second is switched off.
  EXPECT_FALSE(chat->answerButton2->sceneObject()->activeSelf()) << "the end card: Finish alone";
  EXPECT_EQ(chat->answerButton1->GetComponentInChildren<engine::Text>(true)->text(), "Finish");

  ASSERT_NE(chat->closeButton, nullptr);
  chat->closeButton->onClick.Invoke();
  EXPECT_TRUE(chat->isVisible()) << "the close button does nothing";
}

TEST_F(ConversationViewTest, AnsweredCardsStayInTheColumnWithTheirQuestionAndReply) {
  ConversationWindowView* chat = Open();
  ASSERT_NE(chat, nullptr);
  auto column = chat->Layout();
  ASSERT_EQ(column.size(), 1u);
  EXPECT_EQ(column[0].state, GuideCardViewState::Current);
  // Positions run downwards from the top of the column, so y is negative and the first card starts
  // 5 below the edge.
  EXPECT_FLOAT_EQ(column[0].y, -5.0f);
  EXPECT_FLOAT_EQ(column[0].width, 350.0f);
  EXPECT_FLOAT_EQ(column[0].height, column[0].labelHeight + 15.0f) << "no reply yet";

  // Choose tells whether a shown control had this text, not whether the reply was right, so a
  // wrong reply returns true as well.
  EXPECT_TRUE(chat->Choose("Not today."));
  engine::Player::Run(2);
  EXPECT_EQ(ConversationModel::Get().currentCard(), greeting) << "a wrong reply stays";
  // The footer counts the wrong reply although the footer itself is not shown.
  EXPECT_EQ(chat->footer.incorrect, 1);
  EXPECT_TRUE(chat->Choose("I'll take a look."));
  engine::Player::Run(2);
  ASSERT_EQ(ConversationModel::Get().currentCard(), polite);

  column = chat->Layout();
  ASSERT_EQ(column.size(), 2u);
  EXPECT_EQ(column[0].state, GuideCardViewState::Answered);
  EXPECT_FLOAT_EQ(column[0].alpha, 1.0f);
  EXPECT_EQ(column[0].question, greeting->question()->data.value());
  EXPECT_TRUE(column[0].replyShown);
  EXPECT_EQ(column[0].reply, "I'll take a look.") << "the reply that moved the chat on";
  // The card shows the latest reply but is judged by the first, so its bubble has the right answer
  // while its status stays false.
  EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, false) << "the first one counts";
  EXPECT_GT(column[0].answerHeight, 0.0f);
  EXPECT_FLOAT_EQ(column[0].height, column[0].labelHeight + 15.0f + column[0].answerHeight);
  // A card starts 5 below the end of the one before. With a label of 40 and a reply of 30, the
  // first card is 40 + 15 + 30 = 85 high, and the next y is -5 - 85 - 5 = -95.
  EXPECT_FLOAT_EQ(column[1].y, column[0].y - column[0].height - 5.0f);

  const auto finish = chat->ReplyControls();
  EXPECT_EQ(finish.texts, std::vector<std::string>{"Finish"});
  EXPECT_EQ(finish.firstColour, "Highlight 1");
  EXPECT_FALSE(chat->Choose("I'll take a look.")) << "only the shown control answers";
  EXPECT_TRUE(chat->Choose("Finish"));
  engine::Player::Run(2);
  // Finish clears the model's window, yet the view keeps its own column, which the next lines
  // read.
  EXPECT_EQ(ConversationModel::Get().state().window, nullptr);
  column = chat->Layout();
  ASSERT_EQ(column.size(), 2u) << "the finished chat stays readable";
  EXPECT_EQ(column[1].state, GuideCardViewState::Answered);
  EXPECT_FALSE(column[1].replyShown) << "an end card shows no reply bubble";
}

TEST_F(ConversationViewTest, BubblesHugShortLinesAndWrapLongOnes) {
  const auto shortCard = Add(window, "Hi!", "");
  // Three runs of 40 letters with spaces between them give the text places to break.
  const auto longCard = Add(
      window, std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(40, 'w'), "");
  // Layout is static and measures a card without an open window, so this test never opens the
  // chat. The last argument is the card's y.
  const auto small = ConversationCardView::Layout(shortCard, GuideCardViewState::Current, -5);
  const auto wide = ConversationCardView::Layout(longCard, GuideCardViewState::Current, -5);
  const auto text = ConversationCardView::TextSize("Hi!", ConversationCardView::kContentWidth);
  // A short bubble is as wide as its text plus 20 of padding; a long one stops at the content
  // width.
  EXPECT_FLOAT_EQ(small.labelWidth, text.first + 20.0f);
  EXPECT_LT(small.labelWidth, ConversationCardView::kContentWidth);
  EXPECT_FLOAT_EQ(wide.labelWidth, ConversationCardView::kContentWidth);
  EXPECT_GT(wide.labelHeight, small.labelHeight) << "the long line wraps";
}

TEST_F(ConversationViewTest, AClickOnAnAnsweredCardRewindsOnlyWhenTheScenarioAllowsIt) {
  struct Case {
    const char* value;
    bool rewinds;
  };
  // The parameter is compared without regard to letter case, but "true" is the word that counts:
  // "yes" and an empty value leave rewinding off.
  for (const Case& c : {Case{"TRUE", true}, Case{"yes", false}, Case{"", false}}) {
    SCOPED_TRACE(c.value);
    ConversationWindowData::Reset();
    window->resourceElement = nullptr;
    // The cards are shared by the three cases. An attempt left over from the case before would
    // already fix the greeting's result.
    for (const Card& card : {greeting, rude, polite})
      card->answerAttempts.clear();
    // This must come before Open, because the window asks for the parameter while it opens.
    RewindParameter(c.value);
    ConversationWindowView* chat = Open();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->Choose("I'll take a look."));
    engine::Player::Run(2);
    ASSERT_EQ(ConversationModel::Get().currentCard(), polite);
    // A rewind needs an earlier card, so a click on the current one is refused even when rewinding
    // is allowed.
    EXPECT_FALSE(chat->Click(polite)) << "the current card";
    EXPECT_EQ(chat->Click(greeting), c.rewinds);
    EXPECT_EQ(ConversationModel::Get().currentCard(), c.rewinds ? greeting : polite);
    // Going back makes the greeting current again but does not erase its attempt.
    EXPECT_EQ(greeting->GetCurrentAnswerAttempt().answerStatus, true) << "results stay";
  }
}

TEST_F(ConversationViewTest, AWindowWithoutCanvasIsDrawnUnderTheUiRoot) {
  // The record is started directly, without the creator, so it has no canvas and no face, just the
  // id of its target card.
  window->Initialize(nullptr, nullptr, nullptr, polite->id);
  window->Draw(loader->transform(), true);
  ASSERT_NE(view(), nullptr);
  // With no canvas of its own, the view hangs on the transform passed to Draw.
  EXPECT_EQ(view()->transform()->parent(), loader->transform());
  EXPECT_EQ(view()->customerFace->texture(), nullptr);
}

TEST_F(ConversationViewTest, ABarButtonAboveTheConversationIsHidden) {
  auto button = std::make_shared<UI::ResourceUI::UIData>("Customer chat");
  // The button record becomes the window's parent in the scene data, which is how the conversation
  // can find it.
  button->childrenIDs.push_back(window->id);
  loader->sceneData.push_back(button);
  auto* buttonView = engine::UIFactory::CreateUIObject("Bar button", loader->transform())
                         ->AddComponent<UI::ResourceUI::ResourceBarButtonView>();
  buttonView->data = button;
  // View and record are linked in both directions, so hiding the record can also switch off the
  // button's scene object.
  button->resourceElement = buttonView;
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(button->hidden());
  EXPECT_FALSE(buttonView->sceneObject()->activeSelf());
  EXPECT_FALSE(window->isHidden()) << "the conversation itself stays shown";
}

TEST_F(ConversationCreatorTest, AnEmptyIdOpensTheFirstConversationOnceTheSceneIsReady) {
  // SetUp has already marked the scenario as loaded; this puts it back to loading before the
  // creator is asked to open.
  Json::JsonLoaderObject::finishedLoading() = false;
  creator->CreateConverationWindow(0);
  engine::Player::Run(3);
  EXPECT_FLOAT_EQ(canvasAlpha(), 1.0f) << "the canvas shows at once";
  // The face and the scenario are waited for separately. Here the face is ready at once, so the
  // unfinished loading is what holds the window back.
  EXPECT_TRUE(creator->resolved) << "a face set in the scene needs no download";
  EXPECT_EQ(view(), nullptr) << "waits while the scenario loads without a teleporter menu";
  Json::JsonLoaderObject::finishedLoading() = true;
  engine::Player::Run(2);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(ConversationModel::Get().state().window, window);
  EXPECT_TRUE(ConversationModel::Get().state().addOnMode);
}

TEST_F(ConversationCreatorTest, TheEndHidesTheCanvasWhenAskedAndAlwaysFiresTheFinishEvent) {
  // The hiding pass comes first, so the second pass also shows that opening brings a canvas at
  // alpha 0 back to 1.
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide);
    ConversationWindowData::Reset();
    creator->conversations[0].hideOnFinish = hide;
    int fired = 0;
    // The listener holds a reference to this pass's counter. Left in place, it would write to a
    // variable that no longer exists when the next pass ends.
    creator->conversations[0].finishEvent.RemoveAllListeners();
    creator->conversations[0].finishEvent.AddListener([&fired] { ++fired; });
    ConversationWindowView* chat = Open();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->Choose("I'll take a look."));
    engine::Player::Run(2);
    ASSERT_TRUE(chat->Choose("Finish"));
    engine::Player::Run(2);
    EXPECT_TRUE(creator->finished);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(canvasAlpha(), hide ? 0.0f : 1.0f);
  }
}

TEST_F(ConversationCreatorTest, AFailedFaceDownloadStillOpensTheConversation) {
  // With no image set, the creator has to fetch the face from the address.
  creator->image = nullptr;
  creator->textureURL = std::string(kCdn) + "/images/customer.png";
  script->Always(engine::HttpMethod::Get, creator->textureURL,
                 engine::ScriptedResponse::Text(404, "gone"));
  ConversationWindowView* chat = Open();
  // Open's two frames may end before the failed request does, so its result is not relied on. Up
  // to 30 more frames are allowed, and the view is read again afterwards.
  engine::Player::RunUntil([this] { return view() != nullptr; }, 30);
  chat = view();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->customerFace->texture(), nullptr);
  // A failed fetch leaves the creator unresolved, whereas a face set in the scene or a finished
  // download marks it resolved.
  EXPECT_FALSE(creator->resolved) << "a later start fetches again";
}

TEST_F(ConversationCreatorTest, WithOnlyAnAddressTheWindowOpensOnceTheFaceHasArrived) {
  creator->image = nullptr;
  creator->textureURL = std::string(kCdn) + "/images/customer.png";
  script->Always(engine::HttpMethod::Get, creator->textureURL,
                 engine::ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
  creator->CreateConverationWindow(0);
  // The loop stops as soon as the window exists and gives up after the limit of 60, so a face that
  // never arrives fails the next check and does not hang the test.
  engine::Player::RunUntil([this] { return view() != nullptr; }, 60);
  ASSERT_NE(view(), nullptr);
  EXPECT_TRUE(creator->resolved);
  ASSERT_NE(creator->image, nullptr);
  // The downloaded texture is kept on the creator, and the window shows that same object.
  EXPECT_EQ(view()->customerFace->texture(), creator->image.get());
}

TEST_F(ConversationViewTest, ALateRewindAnswerForAGoneWindowDoesNothing) {
  std::function<void(std::string)> late;
  ConversationModel::Get().requestParameter = [&late](const std::string&,
                                                      std::function<void(std::string)> reply) {
    // The reply is stored and not called, so the window opens while its question is still
    // unanswered.
    late = std::move(reply);
  };
  ConversationWindowView* chat = Open();
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(late);
  // The view is destroyed at once and not at the end of a frame, so it is already gone when the
  // stored reply runs.
  engine::Object::DestroyImmediate(chat->sceneObject());
  // The value would turn rewinding on, so the reply does have work to do and must notice that its
  // window is gone.
  late("true");
  EXPECT_EQ(view(), nullptr);
}

TEST_F(ConversationCreatorTest, InVrTheConversationRunsWithoutAWindow) {
  engine::Application::isVR(true);
  creator->CreateConverationWindow(0);
  engine::Player::Run(2);
  // The flag is global, so it is switched back before the checks and cannot reach later tests.
  engine::Application::isVR(false);
  EXPECT_FLOAT_EQ(canvasAlpha(), 1.0f);
  EXPECT_EQ(view(), nullptr);
  // The model runs as usual and waits on the greeting, although nothing is drawn.
  EXPECT_EQ(ConversationModel::Get().currentCard(), greeting);
}

TEST_F(ConversationCreatorTest, AWrongIndexOrAnUnknownWindowOpensNothing) {
  // SetUp adds a single conversation, so 0 is the one valid index.
  creator->CreateConverationWindow(3);
  engine::Player::Run(2);
  EXPECT_FLOAT_EQ(canvasAlpha(), 0.0f) << "an index outside the list is not shown";
  EXPECT_EQ(view(), nullptr);

  creator->conversations[0].UIDataID = "no-such-window";
  creator->CreateConverationWindow(0);
  engine::Player::Run(2);
  // The index is valid this time, so the canvas is shown before the window is looked up by its id.
  // The failed lookup does not hide it again.
  EXPECT_FLOAT_EQ(canvasAlpha(), 1.0f) << "the canvas stays shown, empty";
  EXPECT_EQ(view(), nullptr);
  EXPECT_EQ(ConversationModel::Get().state().window, nullptr);
}

TEST_F(ConversationCreatorTest, ASceneEventOpensTheConversationByIndex) {
  engine::EngineEvent<> onArrive;
  engine::StoredCall call;
  call.target = creator;
  // The event finds the method by this name at run time, so the text must match the method's
  // spelling exactly. A rename has to change both, and the compiler will not point it out.
  call.methodName = "CreateConverationWindow";
  // Int mode passes the stored integer to the method; here it is index 0, the first conversation.
  call.mode = engine::ListenerMode::Int;
  call.intArgument = 0;
  onArrive.AddStoredCall(call);
  onArrive.Invoke();
  engine::Player::Run(2);
  EXPECT_NE(view(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
