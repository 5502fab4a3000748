/*
 * Checks how answer attempts are written to and read from JSON, and how they are derived from an
 * answer key. An attempt carries an id, an answer, a status that may be unset, and a submitted
 * flag that stays out of the JSON. Building goes from the key's entries for one input to its
 * attempts, with different rules inside and outside a multi-page container.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/elements/inputs/AnswerAttemptKeying.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

using InteractionSystem::AnswerAttempt;
using InteractionSystem::AnswerAttemptList;

std::vector<std::string> Ids(const std::vector<AnswerAttempt>& attempts) {
  std::vector<std::string> ids;
  for (const auto& attempt : attempts)
    ids.push_back(attempt.id);
  return ids;
}

TEST(AnswerAttemptTest, JsonKeepsMemberOrderAndNeverWritesSubmitted) {
  AnswerAttempt right("E_1");
  right.UpdateAnswer("24", true, true);
  // Never updated, so its status is unset and is written as null, which keeps it apart from false.
  AnswerAttempt open("E_2");
  EXPECT_EQ(right.ToJson(), R"({"id":"E_1","answer":"24","answerStatus":true})");
  EXPECT_EQ(InteractionSystem::AnswerAttemptsToJson({right, open, {"F", "x", false}}),
            R"([{"id":"E_1","answer":"24","answerStatus":true},)"
            R"({"id":"E_2","answer":"","answerStatus":null},)"
            R"({"id":"F","answer":"x","answerStatus":false}])");
  EXPECT_EQ(AnswerAttemptList{{right}}.ToJson(),
            R"({"answerAttempts":[{"id":"E_1","answer":"24","answerStatus":true}]})");
  EXPECT_EQ(AnswerAttemptList{}.ToJson(), R"({"answerAttempts":[]})");
}

TEST(AnswerAttemptTest, ReadingGivesBackTheAttemptsUnsubmitted) {
  // The input is deliberately uneven: a submitted flag that must be ignored, a null status, an
  // entry with only an id, and one with just an unknown member. All four are accepted, with
  // defaults for whatever is missing.
  const auto read = AnswerAttemptList::FromArrayJson(
      R"([{"id":"E_1","answer":"24","answerStatus":true,"submitted":true},)"
      R"({"id":"E_2","answer":"","answerStatus":null},{"id":"F"},)"
      R"({"multipleActionAssessment":true}])");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->answerAttempts.size(), 4u);
  EXPECT_EQ(read->answerAttempts[0].answer, "24");
  EXPECT_EQ(read->answerAttempts[0].answerStatus, true);
  EXPECT_FALSE(read->answerAttempts[0].submitted);
  EXPECT_EQ(read->answerAttempts[1].answerStatus, std::nullopt);
  EXPECT_EQ(read->answerAttempts[2].answer, "");
  EXPECT_EQ(read->answerAttempts[3].id, "");

  // A missing member is tolerated but a wrong type is not: a numeric id or a textual status
  // rejects the whole array, not just that entry.
  for (const char* bad : {"", "[", "{}", R"([{"id":3}])", R"([{"answerStatus":"yes"}])", "[1]"})
    EXPECT_FALSE(AnswerAttemptList::FromArrayJson(bad)) << bad;
  EXPECT_TRUE(AnswerAttemptList::FromJson(R"({"answerAttempts":[]})"));
  // FromJson expects the object around the list; a bare array is only accepted by FromArrayJson.
  EXPECT_FALSE(AnswerAttemptList::FromJson("[]"));
}

TEST(AnswerAttemptTest, UpdateAnswerOverwritesAllThree) {
  AnswerAttempt attempt("E");
  EXPECT_EQ(attempt.answer, "");
  EXPECT_FALSE(attempt.answerStatus.has_value());
  EXPECT_FALSE(attempt.submitted);
  attempt.UpdateAnswer("24", true, true);
  // The second update must reset the status and the flag too, not only those fields that receive a
  // new value.
  attempt.UpdateAnswer("", std::nullopt, false);
  EXPECT_EQ(attempt.answer, "");
  EXPECT_FALSE(attempt.answerStatus.has_value());
  EXPECT_FALSE(attempt.submitted);
}

struct KeyingCase {
  const char* name;
  std::vector<AnswerKey> key;
  bool insideMultiPage;
  std::vector<std::string> attempts;
};

TEST(AnswerAttemptTest, AttemptsComeFromTheKey) {
  // Inside a container only numbered pages from 1 count, so E and E_0 drop out. Outside, E gives
  // way to E_1, but E_0 does not displace it, and the order follows the key. The entry "e" shows
  // that matching ignores case and keeps the key's spelling.
  const std::vector<KeyingCase> cases = {
      {"multi-page container keeps the page attempts",
       {{"E", "a"}, {"E_0", "a"}, {"E_1", "b"}, {"E_2", "c"}},
       true,
       {"E_1", "E_2"}},
      {"directly in a window the bare id goes once E_1 exists",
       {{"E", "a"}, {"E_1", "b"}, {"E_2", "c"}},
       false,
       {"E_1", "E_2"}},
      {"only E_0 and E outside a container: both stay",
       {{"E_0", "a"}, {"E", "b"}},
       false,
       {"E_0", "E"}},
      {"empty answers and ids make no attempt",
       {{"E", ""}, {"", "x"}, {"E_1", ""}, {"e", "lower case id"}},
       false,
       {"e"}},
      {"each id once, other elements ignored", {{"E", "a"}, {"E", "b"}, {"F", "c"}}, false, {"E"}},
      {"a multi-page input without page entries has none", {{"E", "a"}}, true, {}},
  };
  for (const KeyingCase& c : cases)
    EXPECT_EQ(Ids(AnswerAttemptKeying::Build("E", c.key, c.insideMultiPage)), c.attempts) << c.name;
}

TEST(AnswerAttemptTest, KeyAnswerMatchesTheWholeId) {
  const std::vector<AnswerKey> key = {{"E", "24"}, {"E_2", "12"}};
  EXPECT_EQ(AnswerAttemptKeying::KeyAnswer(key, "E"), "24");
  EXPECT_EQ(AnswerAttemptKeying::KeyAnswer(key, "E_2"), "12");
  // Unlike building attempts, this lookup is case-sensitive. An absent page does not fall back to
  // the bare id either: E_1 finds nothing although E has an answer.
  EXPECT_EQ(AnswerAttemptKeying::KeyAnswer(key, "e"), "");
  EXPECT_EQ(AnswerAttemptKeying::KeyAnswer(key, "E_1"), "");
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
