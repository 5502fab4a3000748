// The end-of-assessment report: pass or fail from the scoring's answers text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/EndAssessmentDialog.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogFeedbackReport.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::EndAssessmentDialog;

// These tests feed answer texts to the scoring and check the score and the report that come out of
// the same text. Entry builds single attempts, the table joins them into lists, and each case goes
// through GetScore, then ShowFeedbackDialog, then a look at the title, its colour and the body.
// Pressing the affirmative button ends a case by closing its report. The last test gives a broken
// text to GetScore alone and reads the captured log.
class EndAssessmentDialogTest : public DialogFixture {};

// Has neither id, answer nor status, so in the table it must change neither the score nor the
// body.
constexpr const char* kMarker = R"({"multipleActionAssessment": true})";

// Only the answer is quoted here. The id and the status go in as raw JSON, so callers pass a
// quoted id or a bare null, and the answer may hold nothing that needs escaping.
std::string Entry(const char* id, const char* answer, const char* status) {
  return std::string(R"({"id": )") + id + R"(, "answer": ")" + answer + R"(", "answerStatus": )" +
         status + "}";
}

TEST_F(EndAssessmentDialogTest, TheReportListsRightWrongAndMissingActions) {
  const std::string right = Entry(R"("valve")", "Gas valve closed", "true");
  const std::string wrong = Entry(R"("switch")", "Switch replaced live", "false");
  const std::string undone = Entry(R"("test")", "Voltage tested", "null");
  const std::string unnamed = Entry("null", "Not an action", "null");
  struct Case {
    const char* name;
    std::string text;
    float score;
    const char* title;
    std::string body;
  };
  // An empty body does not decide the result: "[]" scores 1 and passes, while "nope" scores 0 and
  // fails with the same empty body. The incorrect section sets blank lines between itself and its
  // neighbours.
  const std::vector<Case> cases = {
      {"empty", "[]", 1.0f, "PASS", ""},
      {"one right", "[" + right + "]", 1.0f, "PASS", "Correct Action(s):\nGas valve closed\n"},
      {"right and wrong", "[" + right + "," + wrong + "]", 0.0f, "FAIL",
       "Correct Action(s):\nGas valve closed\n\n\nIncorrect Action(s):\nSwitch replaced live\n"},
      {"right and missing: no blank line", "[" + right + "," + undone + "]", 0.0f, "FAIL",
       "Correct Action(s):\nGas valve closed\nMissing Action(s):\nVoltage tested\n"},
      {"wrong and missing", "[" + wrong + "," + undone + "]", 0.0f, "FAIL",
       "Incorrect Action(s):\nSwitch replaced live\n\n\nMissing Action(s):\nVoltage tested\n"},
      {"marker and unnamed entries are passed over",
       "[" + right + "," + unnamed + "," + kMarker + "]", 1.0f, "PASS",
       "Correct Action(s):\nGas valve closed\n"},
      {"not a list of attempts", "nope", 0.0f, "FAIL", ""},
      {"an object, not a list", R"({"id": "x"})", 0.0f, "FAIL", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(EndAssessmentDialog::GetScore(test.text), test.score);
    UI::DialogFeedbackReport* report = EndAssessmentDialog::ShowFeedbackDialog(test.text);
    // Stops the test on null, because the checks below read through the pointer.
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isShown());
    EXPECT_EQ(report->titleText, test.title);
    EXPECT_EQ(report->m_BodyText->text(), test.body);
    const bool passed = std::string(test.title) == "PASS";
    EXPECT_EQ(report->title->GetComponent<engine::Text>()->color(),
              UI::StyleColor(passed ? "Highlight 2" : "Highlight 3").GetColor());
    report->AffirmativeButtonClicked();
    EXPECT_FALSE(report->isShown()) << "Continue only closes the report";
  }
}

TEST_F(EndAssessmentDialogTest, AnUnreadableTextIsLoggedAsAFailure) {
  engine::LogCapture log;
  // The object and the list are never closed, so the text cannot be parsed as JSON.
  EXPECT_EQ(EndAssessmentDialog::GetScore("[{\"id\": 3"), 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a list of attempts"));
}

}  // namespace
}  // namespace Quorvanta::Tests
