/*
 * Checks the plain-text outcome that is written from a play's JSON report, and the number format
 * it uses. One test feeds single values to the formatter. The other two parse a report written
 * inline, write it into a string stream and compare the text: once whole, for a full report, and
 * then just the closing line and the fault line for shorter ones. No state passes between the
 * tests, so each can be changed alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/ReportOutcome.h"

namespace Quorvanta::Tests {
namespace {

using App::ReportOutcome;
using Json = ReportOutcome::Json;

TEST(ReportOutcomeTest, NumbersReadAsAMeterShowsThem) {
  struct Case {
    double value;
    std::string shown;
  };
  // Float noise has to vanish without losing real digits: 41.599998474121094 is what the float
  // 41.6 becomes as a double and must read "41.6", while 1.25 keeps both decimals. -0.00001 rounds
  // to zero and must not come out as "-0".
  for (const Case& c : {Case{0.5000001, "0.5"}, Case{41.599998474121094, "41.6"},
                        Case{120.0, "120"}, Case{0.5240003, "0.524"}, Case{0.01, "0.01"},
                        Case{100000.0, "100000"}, Case{-24.00001, "-24"}, Case{-0.00001, "0"},
                        Case{0.0, "0"}, Case{1.25, "1.25"}, Case{NAN, "NaN"}}) {
    EXPECT_EQ(ReportOutcome::MeterNumber(c.value), c.shown) << c.value;
  }
  EXPECT_EQ(ReportOutcome::Number(Json(true)), "true");
}

// The outcome reads the gathered report: the score the attempt keeps, the fault, the
// learner's actions and readings apart, the answers and the end.
TEST(ReportOutcomeTest, OutcomeComesFromTheReport) {
  // Each list mixes entries that show with entries that do not: the wait is left out of "Did", the
  // failed reading prints "(failed)" in place of a value, and the dialog without an answer is
  // dropped. The three card states true, false and null count as right, wrong and unanswered.
  const Json report = Json::parse(R"json({
    "finished_loading": true, "frames": 60,
    "learning_resource": {"id": "lr-1", "name": "Light the furnace", "level_mode": "training"},
    "scene": {"id": "scene-1", "name": "Furnace room"},
    "faults": [{"document": "rd-init", "name": "Pressure switch stuck open",
                "components": ["Pressure switch"]}],
    "guide": {"window": "Troubleshooting guide", "ended": true, "score": 0.75,
              "cards": [{"status": true}, {"status": false}, {"status": null}]},
    "attempt": {"percent_complete": 1.0, "score": 0.75},
    "learner": [
      {"kind": "click", "target": "/Furnace/Door panel", "ok": true, "result": "Closed -> Open"},
      {"kind": "wait", "target": 3, "ok": true, "result": "waited 3 s"},
      {"kind": "read", "target": "Multimeter", "ok": true, "result": "24V"},
      {"kind": "read", "target": "Manometer", "ok": false, "result": ""}],
    "dialogs": [{"title": "Service switch", "answer": "Off"}, {"title": "Loading"}],
    "end": {"asked": "Do you want to End Simulation?", "left": true},
    "attempts": ["UpdateAttempt(1)", "UpdateAttempt(2)",
                 "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);"]
  })json");
  std::ostringstream out;
  ReportOutcome::WriteText(report, out);
  EXPECT_EQ(out.str(),
            "Outcome:\n"
            "  Scenario: Furnace room (scene-1), \"Light the furnace\" (lr-1), training mode\n"
            "  Result: score 0.75, 100% complete\n"
            "  Fault: Pressure switch stuck open (Pressure switch faulted)\n"
            "  Did:\n"
            "    click /Furnace/Door panel: Closed -> Open\n"
            "  Measured: Multimeter 24V; Manometer (failed)\n"
            "  Guide \"Troubleshooting guide\": 1 right, 1 wrong, 1 unanswered, ended\n"
            "  Dialogs answered: \"Service switch\" -> Off\n"
            "  Ended: left the scenario with Home; 2 attempt updates sent, then submitted\n");
}

TEST(ReportOutcomeTest, EndsTellWhetherThePlayStopped) {
  struct Case {
    const char* name;
    const char* report;
    const char* ended;
  };
  for (const Case& c : {
           Case{"load unfinished", R"({"finished_loading": false, "frames": 300})",
                "  Ended: the load did not finish (300 frames)\n"},
           Case{"alert before the learner",
                R"({"finished_loading": true,
                    "stopped_at": {"title": "Error", "body": "", "before_learner": true}})",
                "  Ended: stopped at the alert \"Error\" before the learner began\n"},
           Case{"alert after the learner, cancelled",
                R"({"finished_loading": true, "end": {"left": false},
                    "stopped_at": {"title": "Congratulations!", "before_learner": false}})",
                "  Ended: stayed in the scenario (Home was cancelled); the alert "
                "\"Congratulations!\" showed\n"},
       }) {
    std::ostringstream out;
    ReportOutcome::WriteText(Json::parse(c.report), out);
    const std::string text = out.str();
    // Only the closing line is searched for, since these short reports leave out most sections.
    // None of them has a "faults" entry, which must read as "none set".
    EXPECT_NE(text.find(c.ended), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(text.find("  Fault: none set\n"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
