// A table of learner steps played through "quorvanta play" on the sample: one lead step, then
// every case's step; at least one case fails, so the play must end with 1, and each step's
// "ok" and result are checked against its case.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "tests/support/SamplePlay.h"

namespace qv::test {

struct LearnerStepCase {
  const char* step;
  bool ok;
  const char* result;  // a part of the step's result
};

inline void ExpectLearnerStepCases(const std::filesystem::path& folder, const std::string& lead,
                                   std::span<const LearnerStepCase> cases) {
  std::string steps = "[" + lead;
  for (const LearnerStepCase& c : cases)
    steps += std::string(", ") + c.step;
  const auto outcome = PlaySampleLearner(folder, steps + "]");
  EXPECT_EQ(outcome.exitCode, 1) << "a failed step fails the play";
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  ASSERT_EQ(learner.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].step);
    const auto& step = learner[i + 1];
    EXPECT_EQ(step["ok"].get<bool>(), cases[i].ok) << step["result"];
    EXPECT_NE(step["result"].get<std::string>().find(cases[i].result), std::string::npos)
        << step["result"];
  }
}

}  // namespace qv::test
