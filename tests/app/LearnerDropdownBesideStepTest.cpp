// The learner's {"dropdown_beside": label} step through "quorvanta play": a click beside an
// open question list closes it through its window's veil; a label that names no shown
// dropdown, or another result than "expect", fails the step.
#include <gtest/gtest.h>

#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/LearnerStepCases.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using LearnerDropdownBesideStepTest = engine::testing::EngineTest;

TEST_F(LearnerDropdownBesideStepTest, AClickBesideTheListClosesItOrTheStepFails) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-learner-dropdown-beside");
  const qv::test::LearnerStepCase cases[] = {
      {R"({"dropdown_beside": "Which part has failed?"})", true,
       "opened, veil shown; closed, veil gone"},
      // Closed again by the first, the list opens and closes a second time alike.
      {R"({"dropdown_beside": "Which part has failed?", "expect": "opened, veil shown"})", false,
       "(expected opened, veil shown)"},
      // A field is no dropdown.
      {R"({"dropdown_beside": "Reading 1"})", false, "no shown dropdown with this label"},
  };
  qv::test::ExpectLearnerStepCases(dir.path(), R"({"open": "Readings"})", cases);
}

}  // namespace
}  // namespace Quorvanta::Tests
