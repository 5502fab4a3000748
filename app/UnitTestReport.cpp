#include "app/UnitTestReport.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSUnitTester.h"
#include "engine/core/SceneObject.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/ResourceData.h"

namespace Quorvanta::App {

namespace {

using Electrical::EMSUnitTest;
using Electrical::EMSUnitTester;

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Entry {
  EMSUnitTester::Card card;
  EMSUnitTester::CardFacts facts;
  std::string source;
  std::shared_ptr<EMSUnitTest> test;
  // A card off the correct path has no right answer: its test says the reading leads to
  // "Yes", the inverse that it leads to "No"; it passes when exactly one of them holds.
  std::shared_ptr<EMSUnitTest> inverse;
  // Set when the card's test could not be made; the reason, and the verdict is false.
  std::string refused;
};

// The position of the answer "Yes" among the card's answers, or -1.
int32_t YesIndex(const EMSUnitTester::CardFacts& facts) {
  for (size_t i = 0; i < facts.childAnswers.size(); ++i) {
    if (Lower(facts.childAnswers[i]).find("yes") != std::string::npos)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// A measurement kind outside the electrical ones (voltage, resistance, current,
// capacitance, DC voltage and current, microamps, diode, frequency): refrigerant
// pressure, temperature, length.
bool NonElectrical(int32_t measurement) {
  constexpr int32_t kElectrical = 1 | 2 | 4 | 8 | 16 | 32 | 256 | 512 | 1024;
  return (measurement & ~kElectrical) != 0;
}

}  // namespace

UnitTestReport::Json UnitTestReport::Run(const std::function<void()>& frame) {
  EMSUnitTester* tester = EMSUnitTester::Instance();
  if (!tester)
    tester = engine::SceneObject::Create("EMS unit tester")->AddComponent<EMSUnitTester>();
  // The tester starts in the next frame; its stored tests arrive with the scene's document.
  frame();
  for (int i = 0; i < 300 && tester->resourceData && !tester->sceneTests; ++i)
    frame();

  std::vector<Entry> entries;
  for (const auto& record : UI::ResourceUI::ProcedureGuideModel::Get().state().cards) {
    const auto card =
        std::dynamic_pointer_cast<UI::ResourceUI::ProcedureGuideCardElementData>(record);
    if (!card) continue;
    Entry e;
    e.card = card;
    EMSUnitTester::ReadCard(card, e.facts);
    const Electrical::EMSUnitTestDatum* stored =
        tester->sceneTests ? tester->sceneTests->GetTestForStep(card->id) : nullptr;
    if (!stored && !e.facts.measured) continue;
    // A group of a non-electrical kind (a length, a pressure) is no electrical test.
    if (!stored && NonElectrical(e.facts.measurement)) continue;
    tester->testLog.clear();
    // Off the correct path: judged against the branch its reading leads to.
    const bool offPath = e.facts.correctAnswer < 0 && YesIndex(e.facts) >= 0;
    if (offPath) e.facts.correctAnswer = YesIndex(e.facts);
    if (stored) {
      e.source = "stored";
      const int32_t correct = e.facts.correctAnswer;
      const std::string answer =
          correct >= 0 && correct < static_cast<int32_t>(e.facts.childAnswers.size())
              ? Lower(e.facts.childAnswers[static_cast<size_t>(correct)])
              : std::string();
      e.test = std::make_shared<EMSUnitTest>(stored->ToTest());
      if (correct < 0 || correct >= static_cast<int32_t>(e.facts.childAnswers.size())) {
        e.refused = "No correct answer was found!";
      } else if (answer.find("yes") != std::string::npos) {
      } else if (answer.find("no") != std::string::npos) {
        e.test->Invert();
      } else {
        e.refused = "Unit test failed becasue PG card answers do not conform to guidelines!";
      }
    } else {
      e.source = "derived";
      e.test = tester->DeriveTest(e.facts);
      if (!e.test)
        e.refused = tester->testLog +
                    "Unit test failed becasue PG card could not be "
                    "converted into a test!";
    }
    if (!e.refused.empty()) e.test = nullptr;
    if (e.test && offPath) {
      e.inverse = std::make_shared<EMSUnitTest>(*e.test);
      e.inverse->Invert();
    }
    entries.push_back(std::move(e));
  }

  // Path order: by step number, cards off the path last.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const auto rank = [](const Entry& e) {
      return e.card->stepNumber > 0 ? e.card->stepNumber : std::numeric_limits<int>::max();
    };
    return rank(a) < rank(b);
  });
  tester->tests.clear();
  for (const Entry& e : entries) {
    if (e.test) tester->tests.push_back(e.test);
    if (e.inverse) tester->tests.push_back(e.inverse);
  }
  tester->Begin();
  const auto allDone = [tester] {
    for (const auto& test : tester->tests)
      if (!test->complete) return false;
    return true;
  };
  for (int i = 0; i < 6000 && !allDone(); ++i)
    frame();

  // The batch log, cut at each test's start line.
  const std::string& log = tester->testLog;
  std::vector<std::string> logs;
  for (size_t i = 0; i < tester->tests.size(); ++i) {
    const std::string marker = "Starting test " + std::to_string(i) + "\n";
    const std::string next = "Starting test " + std::to_string(i + 1) + "\n";
    const size_t from = log.find(marker);
    if (from == std::string::npos) {
      logs.emplace_back();
      continue;
    }
    const size_t begin = from + marker.size();
    const size_t end = log.find(next, begin);
    logs.push_back(log.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
  }

  Json report = Json::array();
  size_t run = 0;
  for (const Entry& e : entries) {
    Json item = Json::object();
    item["card"] = e.card->id;
    item["step"] = e.card->stepNumber;
    item["question"] = e.facts.question;
    item["source"] = e.source;
    const auto logOf = [&logs](size_t index) {
      return index < logs.size() ? logs[index] : std::string();
    };
    if (e.test && e.inverse) {
      const bool yes = e.test->complete && e.test->successful;
      const bool no = e.inverse->complete && e.inverse->successful;
      const int32_t yesIndex = e.facts.correctAnswer;
      const std::string branch = yes ? e.facts.childAnswers[static_cast<size_t>(yesIndex)] : "No";
      item["off_path"] = true;
      item["verdict"] = e.test->complete && e.inverse->complete && yes != no;
      item["log"] = logOf(run) + logOf(run + 1) +
                    (yes != no ? "Off the correct path: the reading leads to \"" + branch + "\"\n"
                               : std::string("Off the correct path: the reading leads to no "
                                             "branch\n"));
      run += 2;
    } else if (e.test) {
      item["verdict"] = e.test->complete && e.test->successful;
      item["log"] = logOf(run);
      ++run;
    } else {
      item["verdict"] = false;
      item["log"] = e.refused + "\n";
    }
    report.push_back(std::move(item));
  }
  return report;
}

std::string UnitTestReport::FirstFailure(const Json& report) {
  if (!report.is_array()) return {};
  for (const Json& item : report) {
    if (!item.value("verdict", false))
      return item.value("card", std::string()) + " (\"" + item.value("question", std::string()) +
             "\")";
  }
  return {};
}

void UnitTestReport::WriteText(const Json& report, std::ostream& out) {
  if (!report.is_array()) return;
  out << "Unit tests:\n";
  for (const Json& item : report) {
    out << "  " << (item.value("verdict", false) ? "PASSED" : "FAILED") << " "
        << item.value("card", std::string()) << " (" << item.value("source", std::string())
        << (item.value("off_path", false) ? ", off the path" : "")
        << "): " << item.value("question", std::string()) << "\n";
  }
}

}  // namespace Quorvanta::App
