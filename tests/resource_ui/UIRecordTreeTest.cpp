// The record tree of the authored UI as a play loads, walks and lays it out, on a copy of the
// sample store whose documents hold loops of child ids, long chains and wide records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreCopy.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

// Hangs a chain of `length` copies of record `like` below record `below` of document `id`.
// Each link is the list's last record when the next is hung below it, so the chain is
// built in one pass (a search per link made the test itself quadratic).
void Chain(const qv::test::StoreCopy& store, const std::string& id, const std::string& below,
           const std::string& like, size_t length) {
  store.ChangeRecords(id, [&](Json& records) {
    Json model = qv::test::RecordOf(records, like);
    model["childrenIDs"] = Json::array();
    Json* parent = &qv::test::RecordOf(records, below);
    for (size_t i = 0; i < length; ++i) {
      const std::string link = "chain-" + std::to_string(i);
      (*parent)["childrenIDs"] = Json::array({link});
      records.push_back(model);
      parent = &records.back();
      (*parent)["id"] = link;
    }
  });
}

// Hangs `count` copies of record `like` below record `below` of document `id`, side by side.
void Wide(const qv::test::StoreCopy& store, const std::string& id, const std::string& below,
          const std::string& like, size_t count) {
  store.ChangeRecords(id, [&](Json& records) {
    Json model = qv::test::RecordOf(records, like);
    model["childrenIDs"] = Json::array();
    Json ids = Json::array();
    for (size_t i = 0; i < count; ++i) {
      ids.push_back("wide-" + std::to_string(i));
      records.push_back(model);
      records.back()["id"] = ids.back();
    }
    qv::test::RecordOf(records, below)["childrenIDs"] = std::move(ids);
  });
}

void AddChild(const qv::test::StoreCopy& store, const std::string& id, const std::string& record,
              const std::string& child) {
  store.ChangeRecords(id, [&](Json& records) {
    qv::test::RecordOf(records, record)["childrenIDs"].push_back(child);
  });
}

struct TreeCase {
  const char* name;
  std::function<void(const qv::test::StoreCopy&)> change;
  const char* learner;  // a learner file of scenarios/default, its text ("{...}"), or "none"
  const char* logged;   // a warning the load logs, or null
};

class UIRecordTreeTest : public engine::testing::EngineTest,
                         public ::testing::WithParamInterface<TreeCase> {};

const TreeCase kCases[] = {
    {"a window listing itself",
     [](const auto& store) {
       AddChild(store, "rd-ui-conversation", "ui-convo-homeowner", "ui-convo-homeowner");
     },
     "conversation-learner.json",
     "UI record \"ui-convo-homeowner\" lists itself as a child; the link is refused"},
    {"a card listing its window",
     [](const auto& store) {
       AddChild(store, "rd-ui-conversation", "convo-hello", "ui-convo-homeowner");
     },
     "conversation-learner.json",
     "UI record \"convo-hello\" lists its ancestor \"ui-convo-homeowner\" as a child"},
    {"a field listing the page above it",
     [](const auto& store) {
       AddChild(store, "rd-ui-pages", "ui-pages-supply", "ui-pages-electrical");
     },
     "pages-learner.json",
     "UI record \"ui-pages-supply\" lists its ancestor \"ui-pages-electrical\" as a child"},
    // Deeper than a walk that recurses once per card can go.
    {"a guide of 10,000 cards in a chain",
     [](const auto& store) {
       Chain(store, "rd-ui-guide", "guide-inducer-no", "guide-inducer-no", 10000);
     },
     "none", nullptr},
    {"a menu chain of 10,000 records",
     [](const auto& store) {
       Chain(store, "rd-ui-menus", "ui-menu-meter", "ui-menu-meter", 10000);
     },
     "none", nullptr},
    // Each child's parent was once found by a search of every record.
    {"a notes window of 1,000 labels",
     [](const auto& store) {
       Wide(store, "rd-ui-notes", "ui-notes-window", "notes-heading", 1000);
     },
     R"({"steps": [{"open": "Job notes"}, {"wait": 0.5}]})", nullptr},
    // Each window of the chain once searched its whole subtree for questions.
    {"a clipboard chain of 10,000 windows",
     [](const auto& store) {
       Chain(store, "rd-ui-clipboard", "ui-clipboard", "ui-clipboard", 10000);
     },
     "none", nullptr},
};

TEST_P(UIRecordTreeTest, LoopsAreRefusedAndLongChainsLoad) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const TreeCase& c = GetParam();
  qv::test::TempDir dir("qv-tree");
  qv::test::StoreCopy store(dir.path());
  c.change(store);
  std::string learner = c.learner;
  if (learner.front() == '{') {
    const std::filesystem::path file = dir.path() / "learner.json";
    std::ofstream(file) << learner;
    learner = file.string();
  } else if (learner != "none") {
    learner = std::string(QV_SOURCE_DIR) + "/scenarios/default/" + learner;
  }
  const qv::test::PlayOutcome play =
      qv::test::PlayStore(store, "login", {"--report", "json", "--learner", learner});
  EXPECT_EQ(play.exitCode, 0) << play.output.substr(0, 2000);
  if (c.logged) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UIRecordTreeTest, ::testing::ValuesIn(kCases),
                         qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Tests
