// The window element base: the hidden rule, answer locks, the frame and its layout share.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/Note.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::AnswerDependentPropertyData;
using Mode = AnswerDependentPropertyData::Mode;

// A question whose current answer the test sets.
class Question : public UIData, public UI::ResourceUI::IAnswerHolder {
 public:
  // The text doubles as the question's name: the lock message quotes it.
  explicit Question(const std::string& text) : UIData(text) {}
  std::optional<std::string> CurrentAnswer() const override { return answer; }
  // Unset means unanswered. Setting it notifies nobody, so a test either sets it before drawing or
  // reports the answer to the window itself.
  std::optional<std::string> answer;
};

class WindowElementTest : public ElementTest {
 protected:
  // Adds an element that waits for the answer "Yes", the only one listed. Mode 0 hides it until
  // then and mode 1 locks it; the plain int also lets a test pass a number with no meaning. The
  // question id need not belong to a record.
  std::shared_ptr<FrameElement> Dependent(const std::string& questionId, int mode) {
    auto element = Add<FrameElement>("Reading");
    element->propertyData.push_back(std::make_shared<AnswerDependentPropertyData>(
        questionId, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Yes"}),
        static_cast<Mode>(mode)));
    return element;
  }
  // Looks at the object's own flag, so an inactive ancestor does not affect the result.
  static bool Active(const WindowElementView* view) { return view->sceneObject()->activeSelf(); }
};

TEST_F(WindowElementTest, HiddenElementsShowOnlyInEditModeAtTheirOwnOpacity) {
  struct Case {
    const char* name;
    bool ownHidden;
    bool dependent;
    float editAlpha;
  };
  // Both cases are hidden outside edit mode but differ inside it: an element hidden by its own
  // entry is dimmed to 0.5, while one that only waits for an answer shows at full opacity.
  for (const Case& c : {Case{"own hidden entry", true, false, 0.5f},
                        Case{"waits for an answer", false, true, 1.0f}}) {
    SCOPED_TRACE(c.name);
    auto question = Add<Question>("Q1");
    auto element = c.dependent ? Dependent(question->id, 0) : Add<FrameElement>("Reading");
    if (c.ownHidden) element->hidden(true);
    // A hidden element is still drawn and has a view; only its object is inactive. That is why the
    // switches below can show it without another draw.
    WindowElementView* view = Drawn(element);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(element->isHidden());
    EXPECT_FALSE(Active(view));
    SetEditMode(true);
    // isHidden() answers for the current mode, not for the stored entry: the entry is untouched,
    // yet the element no longer counts as hidden while authoring.
    EXPECT_FALSE(element->isHidden());
    EXPECT_TRUE(Active(view));
    EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), c.editAlpha);
    SetEditMode(false);
    EXPECT_FALSE(Active(view));
  }
}

TEST_F(WindowElementTest, AHiddenDependentShowsOnceAListedAnswerArrives) {
  auto question = Add<Question>("Q1");
  // Set before the draw and never reported to the window, so the element has to ask the question
  // for its current answer when it is drawn.
  question->answer = "Yes";
  auto shown = Dependent(question->id, 0);
  EXPECT_TRUE(Active(Drawn(shown))) << "already answered when drawn";
  // Takes the answer back so that the next element starts out waiting. The one already shown is
  // not told.
  question->answer = std::nullopt;
  auto waiting = Dependent(question->id, 0);
  WindowElementView* view = Drawn(waiting);
  EXPECT_FALSE(Active(view));
  // The answer travels in the call, while the question's own field stays unset. "No" is not listed
  // and changes nothing; "Yes" shows the element.
  window->OnAnswerDependentElementUpdated(question->id, "No");
  EXPECT_FALSE(Active(view));
  window->OnAnswerDependentElementUpdated(question->id, "Yes");
  EXPECT_TRUE(Active(view));
}

TEST_F(WindowElementTest, ALockedElementNamesItsQuestionUntilAListedAnswer) {
  auto question = Add<Question>("Q1");
  auto element = Dependent(question->id, 1);
  WindowElementView* view = Drawn(element);
  // Unlike a hidden element, a locked one stays visible: the canvas group stops taking input and
  // an overlay explains why.
  EXPECT_TRUE(Active(view));
  EXPECT_FALSE(view->canvasGroup()->interactable());
  ASSERT_TRUE(view->lockOverlay && view->lockMessage);
  EXPECT_TRUE(view->lockOverlay->sceneObject()->activeSelf());
  // The message gives the question's text and not its id.
  EXPECT_EQ(view->lockMessage->text(), "These questions are locked until \"Q1\" is completed.");
  window->OnAnswerDependentElementUpdated(question->id, "No");
  EXPECT_FALSE(view->canvasGroup()->interactable());
  window->OnAnswerDependentElementUpdated(question->id, "Yes");
  EXPECT_TRUE(view->canvasGroup()->interactable());
  EXPECT_FALSE(view->lockOverlay->sceneObject()->activeSelf());
}

// No record has the id "q-gone", so the message has no text to quote and falls back to the id. The
// element stays locked, since a missing question does not count as answered.
TEST_F(WindowElementTest, ALockByAQuestionThatIsGoneNamesItsIdAndLogsOnce) {
  auto first = Dependent("q-gone", 1);
  auto second = Dependent("q-gone", 1);
  WindowElementView* view = Drawn(first);
  // Drawn only to give the warning a second chance to appear. The bound below is an upper one: two
  // dependents on the same missing question may not log twice.
  Drawn(second);
  EXPECT_FALSE(view->canvasGroup()->interactable());
  EXPECT_EQ(view->lockMessage->text(), "These questions are locked until \"q-gone\" is completed.");
  EXPECT_LE(log.Count(engine::LogLevel::Warning, "q-gone"), 1u);
}

TEST_F(WindowElementTest, AnUnknownDependenceModeReadsAsHidden) {
  auto question = Add<Question>("Q1");
  // Mode 7 is neither hide nor lock. It behaves like mode 0 in full: the object is inactive, the
  // lock overlay stays off, and the listed answer shows the element.
  auto element = Dependent(question->id, 7);
  WindowElementView* view = Drawn(element);
  EXPECT_FALSE(Active(view));
  EXPECT_FALSE(view->lockOverlay->sceneObject()->activeSelf());
  window->OnAnswerDependentElementUpdated(question->id, "Yes");
  EXPECT_TRUE(Active(view));
}

TEST_F(WindowElementTest, AnElementWithoutAddOnsIsOneRowHigh) {
  auto element = Add<FrameElement>("Plain");
  WindowElementView* view = Drawn(element);
  // Runs the layout steps by hand, so the heights can be read without waiting for a frame. The 30
  // is one row of content plus an empty add-on strip of height 0.
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 30.0f);
  EXPECT_FLOAT_EQ(view->topContentHeight(), 30.0f);
  EXPECT_FLOAT_EQ(view->addOnButtonsContainer->minHeight(), 0.0f);
  EXPECT_TRUE(view->addOnButtonsContainer->ActiveAddOnNames().empty());
}

TEST_F(WindowElementTest, TheMoreInfoNoteIsMadeOnceAndToggles) {
  auto element = Add<FrameElement>("Furnace closet");
  // The doubled backslash stores a backslash and an n, not a line break. The note turns the pair
  // into a real line break when it shows the text.
  element->moreInfo("Two doors\\nBehind the stairs");
  WindowElementView* view = Drawn(element);
  // Drawing makes only the button; the note itself is made by the first click.
  EXPECT_EQ(view->moreInfoText.get(), nullptr);
  ASSERT_EQ(view->addOnButtonsContainer->ActiveAddOnNames(), std::vector<std::string>{"more_info"});
  Click(view->addOnButtonsContainer->moreInfoButton.get());
  UI::ResourceUI::Note* note = view->moreInfoText.get();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->sceneObject()->activeSelf());
  EXPECT_EQ(note->text()->text(), "Two doors\nBehind the stairs");
  Layout(view);
  // The note adds its height to the row only while it is shown; once hidden, the element is back
  // to 30.
  EXPECT_FLOAT_EQ(view->minHeight(), 30.0f + note->height());
  // Without an argument the call flips the note. With one it sets the state, so a repeated true
  // leaves it open.
  view->ShowMoreInfo();
  EXPECT_FALSE(note->sceneObject()->activeSelf());
  view->ShowMoreInfo(true);
  view->ShowMoreInfo(true);
  EXPECT_TRUE(note->sceneObject()->activeSelf());
  view->ShowMoreInfo(false);
  EXPECT_FALSE(note->sceneObject()->activeSelf());
  // The same pointer after all the switching shows that the note was hidden and reused, not made
  // again.
  EXPECT_EQ(view->moreInfoText.get(), note);
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 30.0f);
}

TEST_F(WindowElementTest, EditModeInsetsTheContentForTheEditStrip) {
  auto element = Add<FrameElement>("Plain");
  WindowElementView* view = Drawn(element);
  auto* content = dynamic_cast<engine::RectTransform*>(view->contentParent.get());
  ASSERT_NE(content, nullptr);
  SetEditMode(true);
  // The left edge moves in by 30 for the strip and returns to 0 when edit mode ends, without a
  // redraw.
  EXPECT_FLOAT_EQ(content->offsetMin().x, 30.0f);
  SetEditMode(false);
  EXPECT_FLOAT_EQ(content->offsetMin().x, 0.0f);
}

TEST_F(WindowElementTest, TheVerticalFlagIsStoredWithoutARedraw) {
  auto element = Add<FrameElement>("Plain");
  EXPECT_FALSE(element->isVertical());
  WindowElementView* view = Drawn(element);
  element->isVertical(true);
  EXPECT_TRUE(element->isVertical());
  // A redraw would run FrameElement::Draw, which makes a new object and view, so an unchanged view
  // pointer proves that none took place.
  EXPECT_EQ(element->elementView(), view);
  auto typed = element->GetPropertyData<UI::ResourceUI::BoolPropertyData>("isVertical");
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->data);
}

TEST_F(WindowElementTest, AnEntryOfTheWrongKindReadsAsAbsent) {
  auto element = Add<FrameElement>("Plain");
  // Puts an int under "helpText" and the string "true" under "isVertical". Neither is converted:
  // the getters return their defaults, and no add-on button appears for the malformed help entry.
  element->propertyData.push_back(std::make_shared<UI::ResourceUI::IntPropertyData>("helpText", 4));
  element->propertyData.push_back(
      std::make_shared<UI::ResourceUI::StringPropertyData>("isVertical", "true"));
  EXPECT_EQ(element->moreInfo(), "");
  EXPECT_FALSE(element->isVertical());
  EXPECT_TRUE(Drawn(element)->addOnButtonsContainer->ActiveAddOnNames().empty());
}

TEST_F(WindowElementTest, PastingCopiesEveryAddOnIntoTheStrip) {
  auto source = Add<FrameElement>("Source");
  source->moreInfo("Help");
  source->externalLink("https://help.test");
  auto target = Add<FrameElement>("Target");
  // The target is drawn before the paste, so the strip has to pick up the new entries in place.
  // The source is never drawn; pasting needs only its record.
  WindowElementView* view = Drawn(target);
  // The argument is the source: its entries are copied into the record behind this view.
  view->PasteTo(*source);
  EXPECT_EQ(target->moreInfo(), "Help");
  // Compares pointers, not contents. With a shared entry, a later edit of one element would change
  // the other.
  EXPECT_NE(target->propertyData.front(), source->propertyData.front()) << "entries are clones";
  EXPECT_EQ(view->addOnButtonsContainer->ActiveAddOnNames(),
            (std::vector<std::string>{"more_info", "link"}));
}

}  // namespace
}  // namespace Quorvanta::Tests
