/*
 * Drives an alignment step through its two interactions: the first starts the follow, the second
 * stops it and opens a question. Yes finishes the step, with the bounds flag choosing between
 * Correct and Incorrect, and No puts it back to the start. The fixture prepares the dialog manager
 * and the event listeners before making the step, then runs a frame and activates it. Tests look
 * at the newest dialog, the raised events and the click count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/runtime/Player.h"
#include "interaction/AlignmentAction.h"
#include "tests/interaction/InteractionTestSupport.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A bracket lined up against a wall; the dialogs it asks and the app events are kept.
class AlignmentActionTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    manager = engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    UI::DialogManager::RegisterDefaultTemplates();
    auto* events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    for (const char* name : {"Correct", "Incorrect", "bracketComplete"}) {
      const std::string label = name;
      // The label is captured by value because it dies at the end of each loop pass, while the
      // delegate is called much later.
      heard.push_back(engine::Delegate<>(events, [this, label] { raised.push_back(label); }));
      events->StartListening(label, heard.back());
    }
    step = Make<AlignmentAction>("Bracket");
    step->id = "bracket";
    step->OnClickActions.AddListener([this] { ++clicks; });
    engine::Player::Run(1);
    step->activeAction(true);
  }
  // Gives the last alert found, or null when there is none. Tests detect a new dialog by comparing
  // this pointer with an earlier one.
  UI::DialogAlert* LastAlert() {
    const auto alerts = manager->GetComponentsInChildren<UI::DialogAlert>(true);
    return alerts.empty() ? nullptr : alerts.back();
  }

  UI::DialogManager* manager = nullptr;
  AlignmentAction* step = nullptr;
  std::vector<engine::Delegate<>> heard;
  std::vector<std::string> raised;
  int clicks = 0;
};

TEST_F(AlignmentActionTest, TheSecondInteractionAsksAndYesFinishesByTheBounds) {
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "inside" : "outside");
    raised.clear();
    // The same step serves both passes, so the finished and clicked flags left by the first have
    // to be cleared and the step activated again.
    step->isFinished = false;
    step->isClicked = false;
    step->activeAction(true);
    step->CheckBounds(inside);
    ASSERT_NE(step->follow, nullptr);
    EXPECT_FALSE(Registered(step)) << "devices never snap to an alignment";
    UI::DialogAlert* before = LastAlert();
    step->Interact();
    EXPECT_TRUE(step->follow->enabled());
    EXPECT_EQ(LastAlert(), before);
    step->Interact();
    EXPECT_FALSE(step->follow->enabled());
    UI::DialogAlert* alert = LastAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert, before);
    EXPECT_EQ(alert->titleText, "Place Object");
    EXPECT_EQ(alert->bodyText, "Is this where you want to place the object?");
    EXPECT_EQ(alert->affirmativeButtonText, "Yes");
    EXPECT_EQ(alert->dismissiveButtonText, "No");
    alert->AffirmativeButtonClicked();
    EXPECT_TRUE(step->isFinished);
    // The verdict comes before the completion event, so listeners to bracketComplete can rely on
    // Correct or Incorrect having been raised already.
    EXPECT_EQ(raised,
              (std::vector<std::string>{inside ? "Correct" : "Incorrect", "bracketComplete"}));
  }
}

TEST_F(AlignmentActionTest, NoStartsOverAndAnInactiveStepIgnoresInteraction) {
  step->Interact();
  step->Interact();
  LastAlert()->DismissiveButtonClicked();
  EXPECT_FALSE(step->isClicked);
  EXPECT_FALSE(step->isFinished);
  // Two interactions count as one click, because the second only asks. After No the next
  // interaction is a first one again and brings the count to 2.
  EXPECT_EQ(clicks, 1);
  step->Interact();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(step->follow->enabled());
  // Follow is still running from the interaction above. It is switched off by hand so that a
  // restart by the inactive step would be visible.
  step->follow->enabled(false);
  step->activeAction(false);
  step->Interact();
  EXPECT_FALSE(step->follow->enabled());
  EXPECT_EQ(clicks, 2);
}

TEST_F(AlignmentActionTest, TheStepStateIsRecomputedEveryFrame) {
  struct Case {
    bool finished;
    bool challenge;
    bool inside;
    bool following;
    ActionState expected;
  };
  // The rows show which flag wins. Finished gives Inactive even with all the others set; a
  // challenge then stays Active whether inside or outside, which withholds the verdict. Otherwise
  // a following step shows Correct or Incorrect by its bounds, and one that does not follow is
  // left Independent.
  for (const Case c : {Case{true, true, true, true, ActionState::Inactive},
                       Case{false, true, false, false, ActionState::Active},
                       Case{false, true, true, true, ActionState::Active},
                       Case{false, false, true, true, ActionState::Correct},
                       Case{false, false, false, true, ActionState::Incorrect},
                       Case{false, false, false, false, ActionState::Independent}}) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    step->isFinished = c.finished;
    step->isChallenge = c.challenge;
    step->inBounds = c.inside;
    step->follow->enabled(c.following);
    for (int frame = 0; frame < 3; ++frame) {
      // Whatever the step was told, the next frame says it again (or leaves it).
      step->_state = ActionState::Independent;
      engine::Player::Run(1);
      // In the last row the value written above equals the expected one, so that row proves only
      // that no other state replaces it.
      EXPECT_EQ(step->state(), c.expected);
    }
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
