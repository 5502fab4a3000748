// An author's save after the load, run as "quorvanta play --admin --save" on a copy of the
// sample store: a document that did not read is kept, and unknown kinds survive the save.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreCopy.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

// This name and the next share the "Quorvanta.UI.ResourceUI" prefix and assembly with the known
// kinds, unlike "Other.Widget, Other" below. The cases expect that difference to decide the
// outcome: these entries are carried through the save, while the foreign one keeps the whole
// document from being read.
const std::string kFuture = "Quorvanta.UI.ResourceUI.FutureChartData, Assembly-CSharp";
const std::string kFutureProperty =
    "Quorvanta.UI.ResourceUI.FutureGaugePropertyData, Assembly-CSharp";

struct SaveCase {
  const char* name;
  // Edits the store copy before the play. The test reads `before` only after this has run, so
  // `check` compares with the altered text, not the sample's own.
  std::function<void(const qv::test::StoreCopy&)> change;
  // What the save reports for the notes document, and the play's exit code.
  const char* result;
  int exitCode;
  // Checks the notes document's stored text after the save.
  std::function<void(const std::string& before, const std::string& after)> check;
};

class AuthoringReportTest : public engine::testing::EngineTest,
                            public ::testing::WithParamInterface<SaveCase> {};

// The two "kept" cases expect exit code 1 and exactly the same text. The two "updated" cases
// expect 0 and parse the result, because a save writes the document anew and only its content can
// be compared.
const SaveCase kCases[] = {
    {"a truncated text",
     [](const qv::test::StoreCopy& store) {
       // The cut breaks the JSON only if the stored text is longer than 700 characters; substr
       // would return a shorter text whole.
       store.SetText("rd-ui-notes", store.Text("rd-ui-notes").substr(0, 700));
     },
     "kept: did not read", 1,
     [](const std::string& before, const std::string& after) { EXPECT_EQ(after, before); }},
    {"a record of a kind from elsewhere",
     [](const qv::test::StoreCopy& store) {
       store.ChangeRecords("rd-ui-notes", [](Json& records) {
         records.push_back(Json::parse(
             R"({"$type":"Other.Widget, Other","id":"w","childrenIDs":[],"propertyData":[]})"));
       });
     },
     "kept: did not read", 1,
     [](const std::string& before, const std::string& after) { EXPECT_EQ(after, before); }},
    {"a record of an unknown kind",
     [](const qv::test::StoreCopy& store) {
       store.ChangeRecords("rd-ui-notes", [](Json& records) {
         // The window lists the new record as its last child, so the check can also prove that the
         // link to an unknown kind survives, in its place.
         qv::test::RecordOf(records, "ui-notes-window")["childrenIDs"].push_back("future");
         records.push_back(Json::parse(R"({"$type":")" + kFuture +
                                       R"(","id":"future","childrenIDs":[],"propertyData":[],)"
                                       R"("axes":{"x":[1,2.50]}})"));
       });
     },
     "updated", 0,
     [](const std::string&, const std::string& after) {
       Json records = Json::parse(after);
       // ordered_json keeps keys in stored order, so comparing dumps also checks the order of the
       // fields. The number written as 2.50 is parsed to a double and dumped as 2.5, while the
       // integer 1 stays 1.
       EXPECT_EQ(qv::test::RecordOf(records, "future").dump(),
                 R"({"$type":")" + kFuture +
                     R"(","id":"future","childrenIDs":[],"propertyData":[],"axes":{"x":[1,2.5]}})");
       const Json& window = qv::test::RecordOf(records, "ui-notes-window");
       EXPECT_EQ(window["childrenIDs"].back(), "future");
     }},
    {"a property of an unknown kind",
     [](const qv::test::StoreCopy& store) {
       store.ChangeRecords("rd-ui-notes", [](Json& records) {
         // The entry goes to the end of the list, where the check looks for it with back().
         qv::test::RecordOf(records, "notes-heading")["propertyData"].push_back(Json::parse(
             R"({"$type":")" + kFutureProperty + R"(","key":"needle","data":{"turns":[3]}})"));
       });
     },
     "updated", 0,
     [](const std::string&, const std::string& after) {
       Json records = Json::parse(after);
       const Json& bag = qv::test::RecordOf(records, "notes-heading")["propertyData"];
       // back() and front() are undefined on an empty array, so the case must stop here if the
       // list was lost.
       ASSERT_FALSE(bag.empty());
       EXPECT_EQ(bag.back().dump(),
                 R"({"$type":")" + kFutureProperty + R"(","key":"needle","data":{"turns":[3]}})");
       EXPECT_EQ(bag.front()["key"], "label") << "the known entries are written as before";
     }},
};
TEST_P(AuthoringReportTest, ASaveNeverLosesAStoredDocument) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const SaveCase& c = GetParam();
  qv::test::TempDir dir("qv-authoring");
  qv::test::StoreCopy store(dir.path());
  c.change(store);
  const std::string before = store.Text("rd-ui-notes");
  // The play has to write into this same copy, since the stored text is read from it again at the
  // end.
  const qv::test::PlayOutcome play = qv::test::PlayStore(
      store, "author",
      {"--report", "json", "--learner", "none", "--qa", "--admin", "--save", "--in-place"});
  EXPECT_EQ(play.exitCode, c.exitCode) << play.output;
  const Json report = Json::parse(play.output);
  // Stays empty when the report has no entry for the notes document, so a missing entry fails the
  // comparison below instead of passing unnoticed.
  std::string result;
  for (const Json& save : report["authoring"]["saves"])
    if (save["document"] == "rd-ui-notes") result = save["result"].get<std::string>();
  EXPECT_EQ(result, c.result) << report["authoring"];
  c.check(before, store.Text("rd-ui-notes"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthoringReportTest, ::testing::ValuesIn(kCases),
                         qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Tests
