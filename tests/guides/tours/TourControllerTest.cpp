/*
 * Checks how tours are queued, shown, stepped through, saved and deleted, with the fixture taking
 * the place of the server and the dialogs. A test puts records in with AddRecord, hands the list
 * over with StartController, calls the controller's static functions and then reads what the
 * fixture recorded: progress reads and writes, sent records, prompts, toasts and dialog texts. The
 * queue, the current tour and the mode flags belong to the controller as a whole, so a test that
 * runs it twice stops it in between. Setting failWrites makes saves and deletes fail, and deferred
 * holds replies in pending until the test runs them.
 */
#include <gtest/gtest.h>

#include "tests/guides/tours/TourFixture.h"

namespace Quorvanta::test {
namespace {

class TourControllerTest : public TourFixture {};

TEST_F(TourControllerTest, RequestsAreShownInOrderOneAfterTheOther) {
  AddRecord("a", TourText(2));
  AddRecord("b", TourText(2));
  StartController();
  Controller::StartInteractionHelperProcedure("a");
  Controller::StartInteractionHelperProcedure("b");
  Controller::StartInteractionHelperProcedure("a");  // duplicate: no change
  // The tour on show stays in the queue, at the back, and new requests go in at the front. The
  // second request for "a" finds it there and adds nothing.
  EXPECT_EQ(Controller::queue(), (std::deque<std::string>{"b", "a"}));
  EXPECT_EQ(CurrentId(), "a");
  // Progress is read when a tour's turn comes, not when it is requested, so "b" has not been read
  // yet.
  EXPECT_EQ(progressReads, 1);
  Controller::CompleteHelperProcedure();
  EXPECT_EQ(CurrentId(), "b");
  EXPECT_EQ(progressReads, 2);  // b is read and shown once
  Controller::CompleteHelperProcedure();
  EXPECT_EQ(CurrentId(), "<none>");
  EXPECT_TRUE(Controller::queue().empty());
  EXPECT_FALSE(Controller::running());
}

TEST_F(TourControllerTest, WhichToursAreShown) {
  struct Case {
    const char* name;
    // An empty text stands for a failed load of the tour, an empty progress for a failed progress
    // read. The two have opposite results below.
    std::optional<std::string> text;
    std::optional<float> progress;
    bool force;
    bool edit;
    bool vr;
    bool shown;
  };
  // A finished tour is hidden unless guides are forced on or edit mode is active. Edit mode also
  // gets past the platform and mode lists. A failed progress read counts as not finished, so the
  // tour is shown; a tour whose text fails, cannot be used or has no steps is skipped.
  const std::vector<Case> cases = {
      {"not started", TourText(2), 0.0f, false, false, false, true},
      {"finished", TourText(2), 1.0f, false, false, false, false},
      {"finished, forced", TourText(2), 1.0f, true, false, false, true},
      {"finished, edit mode", TourText(2), 1.0f, false, true, false, true},
      {"three quarters", TourText(2), 0.75f, false, false, false, true},
      {"VR only", TourText(2, {4}), 0.0f, false, false, false, false},
      {"VR only, in VR", TourText(2, {4}), 0.0f, false, false, true, false},
      {"VR only, edit mode", TourText(2, {4}), 0.0f, false, true, false, true},
      {"mode not listed", TourText(2, {1}, {0}), 0.0f, false, false, false, false},
      {"mode not listed, edit mode", TourText(2, {1}, {0}), 0.0f, false, true, false, true},
      {"failed progress read", TourText(2), std::nullopt, false, false, false, true},
      {"failed text", std::nullopt, 0.0f, false, false, false, false},
      {"bad text", std::string("{\"steps\":[]}"), 0.0f, false, false, false, false},
      {"no steps", TourText(0), 0.0f, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a stopped controller and empty records; otherwise the text and progress
    // of the row before would still be there.
    Controller::Stop();
    records.clear();
    texts.clear();
    progress.clear();
    writes.clear();
    AddRecord("a", c.text, c.progress);
    // Tour "b" can be shown in every row, so it becomes current exactly when "a" was skipped.
    AddRecord("b", TourText(1));
    StartController();
    Controller::forceGuidesOn() = c.force;
    Controller::adminEditMode() = c.edit;
    Controller::isVR() = c.vr;
    // No learning resource: its mode counts as none, which the default tours list.
    Controller::StartInteractionHelperProcedure("a");
    Controller::StartInteractionHelperProcedure("b");
    EXPECT_EQ(CurrentId(), c.shown ? "a" : "b");
    if (c.shown) {
      // Saved progress decides whether a tour is shown, not where it starts: the row with 0.75
      // opens at the first step as well.
      EXPECT_EQ(Index(), 0);
    }
    // A skipped tour never stalls the queue.
    if (!c.shown) {
      EXPECT_EQ(Controller::queue(), std::deque<std::string>{"b"});
    }
    Controller::forceGuidesOn() = false;
    Controller::adminEditMode() = false;
    Controller::isVR() = false;
  }
}

// The stored progress of 1 would hide the tour for a learner. Here it opens without being read,
// and neither stepping nor completing overwrites it.
TEST_F(TourControllerTest, EditModeReadsNoProgressAndWritesNone) {
  AddRecord("a", TourText(3), 1.0f);
  StartController();
  Controller::adminEditMode() = true;
  Controller::StartInteractionHelperProcedure("a");
  Controller::NextStep();
  Controller::CompleteHelperProcedure();
  EXPECT_EQ(progressReads, 0);
  EXPECT_TRUE(writes.empty());
}

TEST_F(TourControllerTest, StepsWriteTheirProgress) {
  AddRecord("a", TourText(4));
  StartController();
  Controller::StartInteractionHelperProcedure("a");
  EXPECT_TRUE(writes.empty());  // entering the first step writes nothing
  Controller::NextStep();
  Controller::PreviousStep();
  Controller::NextStep();
  Controller::NextStep();
  Controller::NextStep();
  Controller::NextStep();  // on the last step already
  std::vector<float> values;
  for (auto& [id, v] : writes)
    values.push_back(v);
  // Each value is the new step's index over the number of steps: index 1 of 4 is 0.25, and going
  // back gives 0. The sixth call stays at index 3 and writes 0.75 again, so stepping alone does
  // not reach 1.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 0.75f}));
}

TEST_F(TourControllerTest, ClosingEarlyCountsAsFinished) {
  AddRecord("a", TourText(5));
  StartController();
  Controller::StartInteractionHelperProcedure("a");
  Controller::NextStep();
  // Drops the 0.2 written by NextStep (index 1 of 5), so that what remains is the write made by
  // completing.
  writes.clear();
  Controller::CompleteHelperProcedure();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], (std::pair<std::string, float>{"a", 1.0f}));
  EXPECT_FALSE(view.shown);
}

TEST_F(TourControllerTest, HideAndDeleteReleaseTheQueueEntry) {
  AddRecord("a", TourText(2));
  AddRecord("b", TourText(2));
  AddRecord("c", TourText(2));
  // Deleting needs an administrator, which the argument true provides.
  StartController(true);
  Controller::StartInteractionHelperProcedure("a");
  Controller::StartInteractionHelperProcedure("b");
  Controller::StartInteractionHelperProcedure("c");
  // Hiding takes "a" out of the queue just as completing would, and "b" moves up.
  // DeleteInteractionHelper then acts on whichever tour is current, here "b".
  Controller::HideHelperProcedure();
  EXPECT_EQ(CurrentId(), "b");
  Controller::DeleteInteractionHelper();
  EXPECT_EQ(CurrentId(), "c");
  // The delete succeeded: only then the record leaves the list.
  EXPECT_EQ(Controller::GetInteractionHelper("b"), nullptr);
  // From here the server refuses: the record of "c" must stay in the list, and the server's
  // message reaches the user as a toast.
  failWrites = true;
  Controller::DeleteInteractionHelper();
  EXPECT_NE(Controller::GetInteractionHelper("c"), nullptr);
  EXPECT_EQ(toasts.back(), "server said no");
}

TEST_F(TourControllerTest, RequestsBeforeTheListArriveWaitForIt) {
  AddRecord("a", TourText(1));
  Controller::StartInteractionHelperProcedure("a");
  EXPECT_EQ(CurrentId(), "<none>");
  StartController();
  EXPECT_EQ(CurrentId(), "a");
  // An id without a record may be requested while another tour is shown. When its turn comes it is
  // dropped, so the queue empties instead of waiting for it.
  Controller::StartInteractionHelperProcedure("missing");
  Controller::CompleteHelperProcedure();
  EXPECT_TRUE(Controller::queue().empty());
}

TEST_F(TourControllerTest, LateRepliesDoNothing) {
  AddRecord("a", TourText(2));
  StartController();
  // The reply to the request is now held in pending, which lets the test deliver it after Stop.
  deferred = true;
  Controller::StartInteractionHelperProcedure("a");
  ASSERT_EQ(pending.size(), 1u);
  Controller::Stop();  // the scene is gone
  pending[0]();
  EXPECT_EQ(CurrentId(), "<none>");
  Controller::NextStep();  // without a tour: nothing
  EXPECT_TRUE(writes.empty());
}

TEST_F(TourControllerTest, AuthoringNeedsAnAdministrator) {
  AddRecord("a", TourText(2));
  StartController(false);
  Controller::StartInteractionHelperProcedure("a");
  Controller::AddInteractionHelper("New");
  Controller::CloneInteractionHelper();
  Controller::UpdateInteractionHelper();
  Controller::DeleteInteractionHelper();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(prompts.empty());
  // Still "a": neither the new tour nor the clone took its place, and the delete did not close it.
  EXPECT_EQ(CurrentId(), "a");
  // The refused save says so instead of passing for done.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Save Interaction Helper refused"));
}

TEST_F(TourControllerTest, AnAdministratorsRightsEndWithTheRun) {
  AddRecord("a", TourText(2));
  StartController(true);
  ASSERT_TRUE(Controller::userIsAdmin());
  // The administrator flag outlives a single run unless Stop clears it, and the next user would
  // then inherit it.
  Controller::Stop();
  EXPECT_FALSE(Controller::userIsAdmin());
  StartController(false);  // the next user in the same world is no member
  EXPECT_FALSE(Controller::userIsAdmin());
  // Viewing needs no rights, so a tour is current when the two refused calls are made.
  Controller::StartInteractionHelperProcedure("a");
  Controller::AddInteractionHelper("New");
  Controller::DeleteInteractionHelper();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(prompts.empty());
}

TEST_F(TourControllerTest, AFailedSaveKeepsTheLoadedRecord) {
  AddRecord("a", TourText(2));
  StartController(true);
  Controller::StartInteractionHelperProcedure("a");
  // Changes the tour being edited, not the loaded record. The record takes the new name only once
  // a save succeeds, which is why it still reads "Tour a" after the failure.
  Controller::currentProcedure()->title = "Renamed";
  failWrites = true;
  Controller::UpdateInteractionHelper();
  EXPECT_EQ(Controller::GetInteractionHelper("a")->name, "Tour a");
  EXPECT_EQ(dialog.back(), "Try Again: server said no");
  ASSERT_EQ(sent.size(), 1u);
  // A failed attempt is recorded in sent as well. The name is built from the title and the two
  // lists; with no restriction they read as all platforms and all modes.
  EXPECT_EQ(sent[0]->name, "Renamed[All platforms][All modes]");
  failWrites = false;
  // The edited tour kept its title through the failure, so the retry needs no second edit.
  Controller::UpdateInteractionHelper();
  EXPECT_EQ(Controller::GetInteractionHelper("a")->name, "Renamed[All platforms][All modes]");
}

TEST_F(TourControllerTest, NewAndClonedToursAreCreatedUnderTheTourApp) {
  AddRecord("a", TourText(2));
  StartController(true);
  Controller::StartInteractionHelperProcedure("a");
  Controller::CloneInteractionHelper();
  EXPECT_EQ(toasts.back(), "Procedure cloned! You are now editing the cloned procedure.");
  EXPECT_EQ(Index(), 0);
  Controller::UpdateInteractionHelper();
  // One send in all: cloning makes the copy current but sends nothing until it is saved.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->app_id, "tour-app");
  EXPECT_EQ(sent[0]->resource_type, "InteractionHelper");
  EXPECT_NE(Controller::GetInteractionHelper("new"), nullptr);
  Controller::AddInteractionHelper("Fresh");
  EXPECT_EQ(prompts.back(), "Add Step");
}

}  // namespace
}  // namespace Quorvanta::test
