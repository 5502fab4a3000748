/*
 * Runs electrical unit tests against the live model, one card at a time or as a batch. A card's
 * test comes from the scene's stored collection when that has one for the card's id; otherwise it
 * is derived from the question text, the answers and the measured nodes. A run is a coroutine that
 * applies the steps, lets the model settle, checks the assertions, optionally undoes the steps,
 * and then reports through the log and verdict callbacks. Runs share one testLog, which a card
 * change clears and a batch restarts.
 */
#include "diagrams/authoring/EMSUnitTester.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "electrical/SystemController.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "instruments/MeasurementAction.h"
#include "instruments/MeasurementGroupAction.h"
#include "interaction/ActionObjectController.h"
#include "platform/ActivityBridge.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"

namespace Quorvanta::Electrical {

namespace {

constexpr const char* kDocumentType = "EMSUnitTests";

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Fixed2(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

std::string General(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

bool Has(const std::vector<std::string>& list, const char* text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::shared_ptr<LocaleSelector> Selector(const std::vector<int32_t>& path) {
  auto selector = std::make_shared<LocaleSelector>();
  selector->indices = path;
  return selector;
}

// The number at the start of `text` in the invariant form (digits, one point, a sign,
// an exponent), the whole text taken.
std::optional<float> ParseInvariant(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars accepts a minus sign but no leading plus, so a plus is stepped over first.
  if (first != last && *first == '+') ++first;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(first, last, value);
  // "12.5" gives 12.5, while "12x" stops before the end and an empty text has nothing to read;
  // both give nullopt.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// Frames a changed model is given to settle: each frame solves once, and a node that
// changes state on a solve (a relay's coil) queues the next.
constexpr int kSettleFrames = 120;

bool SolveQueued() {
  // Without a controller nothing counts as queued, so callers do not wait for a model that is not
  // there.
  const SystemController* controller = SystemController::Instance();
  return controller != nullptr &&
         (controller->queueUpdateNetworks || controller->queueUpdateElectricalValues);
}

// Done once the controller has no re-solve queued (or after kSettleFrames frames).
engine::detail::WaitAwaiter ModelSettled() {
  // The counter is shared so that copies of the predicate count together. It rises only while a
  // solve is queued, and the 121st such check ends the wait, so a model that keeps queuing solves
  // cannot hold a run forever.
  auto frames = std::make_shared<int>(0);
  return engine::Wait::Until([frames] { return !SolveQueued() || ++*frames > kSettleFrames; });
}

EMSUnitTester::Card CurrentCard() {
  return std::dynamic_pointer_cast<UI::ResourceUI::ProcedureGuideCardElementData>(
      UI::ResourceUI::ProcedureGuideModel::Get().currentCard());
}

}  // namespace

void EMSUnitTester::Start() {
  if (const auto& resource = ActivityContext::currentLearningResource()) {
    if (const auto content = resource->content()) LoadSceneTests(content->GetScene());
  }
  cardLoaded_ = UI::ResourceUI::ProcedureGuideModel::Get().state().onCardLoaded.Connect(
      [this] { OnPGAdvance(); });
}

void EMSUnitTester::OnDestroy() {
  // The connected handler captures a bare this, so it must not outlive the tester.
  cardLoaded_.Disconnect();
}

void EMSUnitTester::LoadSceneTests(const std::shared_ptr<WebPlatform::Scene>& scene) {
  if (!scene) return;
  const auto documents = scene->GetResourceDataOfType(kDocumentType);
  if (documents.empty()) return;
  // Only the first document of the type is used. Keeping it makes SaveTestJson update this record
  // instead of creating another.
  resourceData = documents.front();
  const engine::Ref<EMSUnitTester> self(this);
  WebPlatform::ResourceDataExtensions::GetJsonData(resourceData, [self](std::string text) {
    if (self && !text.empty()) self->ReadSceneTests(text);
  });
}

void EMSUnitTester::ReadSceneTests(const std::string& text) {
  std::string error;
  std::shared_ptr<EMSUnitTestCollection> read = EMSUnitTestCollection::Read(text, &error);
  // A text that does not read leaves any collection loaded earlier in place.
  if (!read) {
    engine::Log::Warning("The scene's unit tests do not read: " + error);
    return;
  }
  sceneTests = read;
}

void EMSUnitTester::OnPGAdvance() {
  const Card card = CurrentCard();
  // A repeated load of the same card is ignored, which keeps its log and its test.
  if (!card || card->id == currentPGID) return;
  testLog.clear();
  currentPGID = card->id;
  // A stored test takes precedence over a derived one. With neither, an empty test is set, so
  // currentTest is not null after a card change. Until the scene's tests have been read, the
  // derived form is what a card gets.
  if (const EMSUnitTestDatum* stored = sceneTests ? sceneTests->GetTestForStep(card->id) : nullptr)
    currentTest = std::make_shared<EMSUnitTest>(stored->ToTest());
  else if (std::shared_ptr<EMSUnitTest> derived = MakeTestForCard(card))
    currentTest = derived;
  else
    currentTest = std::make_shared<EMSUnitTest>();
}

const EMSUnitTestDatum* EMSUnitTester::GetTestDatumForCurrentCard() const {
  const Card card = CurrentCard();
  return card && sceneTests ? sceneTests->GetTestForStep(card->id) : nullptr;
}

// Gathers what a test needs to know about a card. The id, question and answers are filled before
// the measurement group is looked for, so a false result for a card without such a group still
// leaves enough facts to run a stored test. Only a null card leaves the facts untouched.
bool EMSUnitTester::ReadCard(const Card& card, CardFacts& facts) {
  if (!card) return false;
  facts.id = card->id;
  const auto question = card->question();
  facts.question = question && question->data ? *question->data : std::string();
  facts.childAnswers = card->childAnswers();
  facts.correctAnswer = card->correctAnswerIndex();
  facts.measured = false;
  const auto entry = card->actionObject();
  if (!entry || !entry->actionObjects || entry->actionObjects->empty() ||
      !entry->actionObjects->front())
    return false;
  auto* group = dynamic_cast<Instruments::MeasurementGroupAction*>(
      InteractionSystem::ActionObjectController::GetActionObjectById(
          entry->actionObjects->front()->actionID));
  if (!group) return false;
  facts.measured = true;
  facts.measurement = 0;
  facts.childNodes.clear();
  for (size_t i = 0; i < group->ChildActions.size(); ++i) {
    InteractionSystem::ActionObject* child = group->ChildActions[i].get();
    // The first child alone decides the kind of measurement. If it is not a MeasurementAction the
    // value stays 0, which DeriveTest refuses.
    if (i == 0) {
      if (auto* m = dynamic_cast<Instruments::MeasurementAction*>(child))
        facts.measurement = static_cast<int32_t>(m->Measurement);
    }
    const LinkToLocale* link = child && child->sceneObject()
                                   ? child->sceneObject()->GetComponent<LinkToLocale>()
                                   : nullptr;
    // A child without a link adds an empty path, so positions in childNodes keep matching those in
    // ChildActions.
    facts.childNodes.push_back(link ? link->localeIndex.indices : std::vector<int32_t>{});
  }
  return true;
}

std::shared_ptr<EMSUnitTest> EMSUnitTester::MakeTestForCard(const Card& card) {
  CardFacts facts;
  if (!ReadCard(card, facts)) return nullptr;
  return DeriveTest(facts);
}

// Builds a test with a single assertion from the card's wording: the measurement picks the unit
// and the quantity, the question gives the expected figure, and the correct answer picks the
// direction of the comparison. Each refusal logs its reason and returns null.
std::shared_ptr<EMSUnitTest> EMSUnitTester::DeriveTest(const CardFacts& facts) {
  std::string unit;
  EMSAssertionType type = EMSAssertionType::pd;
  // The space after each unit is part of the search text, so a unit is found only when a space
  // follows it.
  switch (facts.measurement) {
    case 1:
    case 16:
      unit = "V ", type = EMSAssertionType::pd;
      break;
    case 2:
      unit = "Ω ", type = EMSAssertionType::resistance;
      break;
    case 4:
      unit = "A ", type = EMSAssertionType::current;
      break;
    case 8:
      unit = "μF ", type = EMSAssertionType::capacitance;
      break;
    default:
      Log("PG card does not contain a measurement type that can be handled currently");
      return nullptr;
  }
  const std::string& q = facts.question;
  const bool answersConform = Has(facts.childAnswers, "Yes") && Has(facts.childAnswers, "No");
  // correctIsYes indexes the answers without a check of its own, so it may be called only once
  // hasCorrect is known to be true.
  const bool hasCorrect = facts.correctAnswer >= 0 &&
                          facts.correctAnswer < static_cast<int32_t>(facts.childAnswers.size());
  const auto correctIsYes = [&] {
    return facts.childAnswers[static_cast<size_t>(facts.correctAnswer)] == "Yes";
  };
  const auto single = [&](EMSAssertionType kind, const std::vector<int32_t>& a,
                          const std::vector<int32_t>& b, ThresholdCondition condition,
                          float expected) {
    EMSAssertion assertion;
    assertion.Init(kind, Selector(a), Selector(b), condition, expected, Measurable::potential,
                   StateName::normal);
    auto test = std::make_shared<EMSUnitTest>();
    test->assertions.push_back(assertion);
    return test;
  };
  // The last occurrence counts, so an earlier mention of the unit in the question has no effect.
  const size_t u = q.rfind(unit);
  if (u == std::string::npos) {
    if (type != EMSAssertionType::resistance) {
      Log("PG card does not contain units that correspond to the accepted format!");
      return nullptr;
    }
    // The open-line form: no figure, "OL" on the meter.
    if (q.find("OL") == std::string::npos) {
      Log("Testing for resistance but no Ω or OL found!");
      return nullptr;
    }
    if (!answersConform) {
      Log("The card answers do not conform to guidelines!");
      return nullptr;
    }
    if (facts.childNodes.size() < 2) {
      Log("The MGA has only 1 child and the EMS Unit Tester requires 2.");
      return nullptr;
    }
    if (!hasCorrect) {
      Log("No correct answer was found!");
      return nullptr;
    }
    // When "Yes" is correct the reading must be above 10000; when "No" is correct it must be 10000
    // or less.
    return single(
        EMSAssertionType::resistance, facts.childNodes[0], facts.childNodes[1],
        correctIsYes() ? ThresholdCondition::greaterThan : ThresholdCondition::lessOrEqual,
        10000.0f);
  }
  // The figure runs from after the last space before the unit, or from the first character.
  const size_t space = u == 0 ? std::string::npos : q.rfind(' ', u - 1);
  // In "Is it 24V now?" the unit is at 8 and the space before the figure at 5, so the number is
  // the two characters from 6, "24". The figure must touch its unit: with a space between them the
  // number is empty and does not parse. A unit at position 0 is handled apart because u - 1 would
  // wrap around.
  const size_t from = space == std::string::npos ? 0 : space + 1;
  std::string number = q.substr(from, u - from);
  float scale = 1.0f;
  // "4.7k" loses its suffix and becomes 4.7 * 1000 = 4700. The suffix is taken off for resistance
  // only; on another quantity it stays in the text and the parse fails.
  if (type == EMSAssertionType::resistance && !number.empty() &&
      (number.back() == 'k' || number.back() == 'K')) {
    number.pop_back();
    scale = 1000.0f;
  }
  const std::optional<float> value = ParseInvariant(number);
  if (!value) {
    Log("The text " + number + " couldn't be parsed as a number");
    return nullptr;
  }
  if (!answersConform) {
    Log("The card answers do not conform to guidelines!");
    return nullptr;
  }
  if (!hasCorrect) {
    Log("No correct answer was found!");
    return nullptr;
  }
  if (facts.childNodes.size() < 2) {
    Log("The MGA has only 1 child and the EMS Unit Tester requires 2.");
    return nullptr;
  }
  // A current is taken at one node, so the first path fills both selectors; the other quantities
  // lie between the first two children.
  const std::vector<int32_t>& second =
      type == EMSAssertionType::current ? facts.childNodes[0] : facts.childNodes[1];
  // The figure is the same for both answers: "Yes" expects the reading to equal it, "No" expects
  // it to differ.
  return single(type, facts.childNodes[0], second,
                correctIsYes() ? ThresholdCondition::equal : ThresholdCondition::notEqual,
                *value * scale);
}

// A card is expected to have a test when it offers at least two answers and its question does not
// contain "loose" in any letter case.
bool EMSUnitTester::CurrentStepShouldHaveTest() const {
  const Card card = CurrentCard();
  if (!card || card->childAnswers().size() < 2) return false;
  const auto question = card->question();
  const std::string text = question && question->data ? *question->data : std::string();
  return Lower(text).find("loose") == std::string::npos;
}

bool EMSUnitTester::CurrentStepHasTest() {
  // The derived test is built only to see whether it can be, and a refusal on the way adds its
  // reason to testLog.
  return GetTestDatumForCurrentCard() != nullptr || MakeTestForCard(CurrentCard()) != nullptr;
}

// Reports a run that could not start. The line is logged first so that the text handed to the log
// callback includes it; here the verdict goes out before the log, while RunRoutine sends the log
// first.
bool EMSUnitTester::Fails(const std::string& line, const Verdict& callback, const LogOut& log) {
  Log(line);
  if (callback) callback(false);
  if (log) log(testLog);
  return false;
}

void EMSUnitTester::RunTestForCard(const Card& card, Verdict callback, LogOut log) {
  if (!card) {
    Fails("Unit test failed becasue PG card could not be converted into a test!", callback, log);
    return;
  }
  CardFacts facts;
  // The result is not needed: a stored test can run without a measurement group, and
  // facts.measured tells RunTestForFacts whether a test may be derived.
  ReadCard(card, facts);
  RunTestForFacts(facts, std::move(callback), std::move(log));
}

void EMSUnitTester::RunTestForFacts(const CardFacts& facts, Verdict callback, LogOut log) {
  if (const EMSUnitTestDatum* stored =
          sceneTests ? sceneTests->GetTestForStep(facts.id) : nullptr) {
    // A stored test describes the "Yes" case, so the correct answer decides whether it runs as
    // stored or inverted. The answer is matched by substring in lower case, with "yes" tried
    // first, so "Yes, it does" also selects the stored form.
    const int32_t correct = facts.correctAnswer;
    if (correct < 0 || correct >= static_cast<int32_t>(facts.childAnswers.size())) {
      Fails("No correct answer was found!", callback, log);
      return;
    }
    const std::string answer = Lower(facts.childAnswers[static_cast<size_t>(correct)]);
    auto test = std::make_shared<EMSUnitTest>(stored->ToTest());
    if (answer.find("yes") != std::string::npos) {
      RunTest(test, std::move(callback), std::move(log));
    } else if (answer.find("no") != std::string::npos) {
      RunInverseTest(test, std::move(callback), std::move(log));
    } else {
      Fails("Unit test failed becasue PG card answers do not conform to guidelines!", callback,
            log);
    }
    return;
  }
  // DeriveTest has already put the correct answer into the condition, so a derived test is run as
  // it is and never inverted here.
  if (std::shared_ptr<EMSUnitTest> derived = facts.measured ? DeriveTest(facts) : nullptr) {
    RunTest(derived, false, std::move(callback), std::move(log));
    return;
  }
  Fails("Unit test failed becasue PG card could not be converted into a test!", callback, log);
}

void EMSUnitTester::RunTestForCurrentCard(Verdict callback, LogOut log) {
  RunTestForCard(CurrentCard(), std::move(callback), std::move(log));
}

void EMSUnitTester::RunTest(std::shared_ptr<EMSUnitTest> test, bool undoAfterTest, Verdict callback,
                            LogOut log) {
  auto run = std::make_shared<Run>();
  run->test = std::move(test);
  run->undo = undoAfterTest;
  run->callback = std::move(callback);
  run->log = std::move(log);
  StartRoutine(RunRoutine(run), "EMSUnitTest");
}

void EMSUnitTester::RunTest(std::shared_ptr<EMSUnitTest> test, Verdict callback, LogOut log) {
  RunTest(std::move(test), false, std::move(callback), std::move(log));
}

void EMSUnitTester::RunInverseTest(std::shared_ptr<EMSUnitTest> test, Verdict callback,
                                   LogOut log) {
  // Changes the caller's object in place, so passing the same test again would invert conditions
  // that are already inverted. RunTestForFacts hands over a new copy, which leaves the stored test
  // alone.
  if (test) test->Invert();
  RunTest(std::move(test), false, std::move(callback), std::move(log));
}

// Carries out the kinds of step that take effect at once and returns true for them; false leaves
// the step to the caller. A step whose node or property is missing is logged and still counts as
// handled, so the run goes on.
bool EMSUnitTester::ApplyStep(const EMSAction& step, std::deque<EMSAction>& inverse) {
  const std::shared_ptr<Locale> node = step.locale ? step.locale->locale() : nullptr;
  if (step.type == EMSActionType::setState) {
    if (!node) {
      Log("Skipping a step: its locale resolves to no node");
      return true;
    }
    EMSAction back;
    back.Init(step.locale->indices, node->currentState);
    back.locale = step.locale;
    // The present state is recorded before the transition, as it could not be read afterwards.
    inverse.push_front(back);
    Log("Setting state of " + node->name + " to " + std::string(StateNameName(step.state)));
    node->TransitionToState(step.state);
    return true;
  }
  if (step.type == EMSActionType::changePropertyValue) {
    const std::shared_ptr<PhysicalProperty> p = node ? node->GetProperty(step.property) : nullptr;
    if (!p) {
      Log("Skipping a step: its locale or property is missing");
      return true;
    }
    EMSAction back;
    back.Init(step.locale->indices, step.property, p->GetValue());
    back.locale = step.locale;
    // Newest first: after changes from 5 to 10 and from 10 to 20 the deque holds 10, 5, and
    // undoing from the front ends at 5.
    inverse.push_front(back);
    Log("Setting property value " + std::string(MeasurableName(step.property)) + " of " +
        node->name + " to " + Fixed2(step.value));
    p->SetValue(step.value);
    return true;
  }
  return false;
}

engine::Routine EMSUnitTester::RunRoutine(std::shared_ptr<Run> run) {
  // The coroutine holds the Run by value, which keeps the test alive and this reference valid
  // across the waits below.
  EMSUnitTest& test = *run->test;
  // One start time serves the whole run. After a 3 second wait, a waitForStateChange with a
  // timeout of 5 has about 2 seconds left, not 5.
  const float t0 = engine::Time::time();
  std::deque<EMSAction> inverse;
  // Only the kinds that take effect at once do anything as arrangements; the waiting kinds are
  // carried out in the actions loop alone.
  for (const EMSAction& step : test.arrangements) {
    ApplyStep(step, inverse);
  }
  for (const EMSAction& step : test.actions) {
    if (ApplyStep(step, inverse)) continue;
    const std::shared_ptr<Locale> node = step.locale ? step.locale->locale() : nullptr;
    switch (step.type) {
      case EMSActionType::wait: {
        Log("Waiting for " + General(step.timeout) + " seconds...");
        if (step.timeout > 0.0f) co_await engine::Wait::Seconds(step.timeout);
        break;
      }
      case EMSActionType::waitForStateChange: {
        if (!node) {
          Log("Skipping a step: its locale resolves to no node");
          break;
        }
        Log("Waiting for " + node->name + "'s state to change to " +
            std::string(StateNameName(step.state)));
        // Held weakly so the wait does not keep the node alive. The wait ends when the node is
        // gone, the state is reached or the limit has passed; running out of time is not a failure
        // in itself, since the assertions decide the verdict.
        const std::weak_ptr<Locale> watched = node;
        const StateName target = step.state;
        const float limit = step.timeout;
        auto reached = engine::Wait::Until([watched, target, t0, limit] {
          const std::shared_ptr<Locale> n = watched.lock();
          return !n || n->currentState == target || engine::Time::time() - t0 >= limit;
        });
        co_await reached;
        break;
      }
      case EMSActionType::waitForPropertyThreshold: {
        const std::shared_ptr<PhysicalProperty> p =
            node ? node->GetProperty(step.property) : nullptr;
        if (!p) {
          Log("Skipping a step: its locale or property is missing");
          break;
        }
        Log("Waiting for " + node->name + "'s " + std::string(MeasurableName(step.property)) +
            " to reach " + Fixed2(step.value));
        const std::weak_ptr<PhysicalProperty> watched = p;
        const float threshold = step.value;
        const float limit = step.timeout;
        // The value is awaited from below: one already at or above the threshold ends the wait on
        // the first check.
        auto reached = engine::Wait::Until([watched, threshold, t0, limit] {
          const std::shared_ptr<PhysicalProperty> q = watched.lock();
          return !q || q->GetValue() >= threshold || engine::Time::time() - t0 >= limit;
        });
        co_await reached;
        break;
      }
      default:
        Log("Skipping a step of unknown type " + std::to_string(static_cast<int32_t>(step.type)));
    }
  }
  // The arrangements and actions queue a re-solve that runs in a frame's late step: the
  // assertions read the model once it has followed them.
  if (SolveQueued()) {
    auto solved = ModelSettled();
    co_await solved;
  }
  const LogOut sink = [this](const std::string& line) { Log(line); };
  // Each assertion is checked even after one has failed, so the log can name every failure by its
  // index.
  std::vector<bool> results;
  for (EMSAssertion& assertion : test.assertions)
    results.push_back(assertion.IsMet(sink));
  // std::all_of is true for an empty range, so a test without assertions passes.
  const bool verdict = std::all_of(results.begin(), results.end(), [](bool b) { return b; });
  test.successful = verdict;
  if (!verdict) {
    for (size_t i = 0; i < results.size(); ++i)
      if (!results[i]) Log("Assertion " + std::to_string(i) + " failed!");
  }
  Log(std::string("Test ") + (verdict ? "PASSED" : "FAILED") + "!");
  if (run->undo) {
    for (const EMSAction& back : inverse) {
      // The path is resolved again at undo time, and a node that no longer resolves is passed
      // over.
      const std::shared_ptr<Locale> node = back.locale->locale();
      if (!node) continue;
      if (back.type == EMSActionType::setState) {
        Log("Setting state of " + node->name + " back to " +
            std::string(StateNameName(back.state)));
        node->TransitionToState(back.state);
      } else if (const auto p = node->GetProperty(back.property)) {
        Log("Setting property value " + std::string(MeasurableName(back.property)) + " of " +
            node->name + " back to " + Fixed2(back.value));
        p->SetValue(back.value);
      }
    }
  }
  inverse.clear();
  // The next test of a batch starts from the model as it was, solved.
  if (SolveQueued()) {
    auto restored = ModelSettled();
    co_await restored;
  }
  // Set only after the undo has settled, because BeginTesting starts the next test of a batch as
  // soon as it sees this flag.
  test.complete = true;
  if (run->log) run->log(testLog);
  if (run->callback) run->callback(verdict);
}

void EMSUnitTester::Begin() {
  StartRoutine(BeginTesting(), "EMSUnitTestBatch");
}

engine::Routine EMSUnitTester::BeginTesting() {
  // The controller is looked up afresh on each check, so the batch may be started before one
  // exists.
  auto ready = engine::Wait::Until([] {
    SystemController* controller = SystemController::Instance();
    return controller && controller->systemReady;
  });
  co_await ready;
  testLog = "Beginning test run...\n";
  for (size_t i = 0; i < tests.size(); ++i) {
    Log("Starting test " + std::to_string(i));
    const std::shared_ptr<EMSUnitTest> test = tests[i];
    if (!test) continue;
    // Clears the flag left by an earlier run of the same test; otherwise the wait below would end
    // at once and the next test would start while this one was still running.
    test->Reset();
    // Undo is on because the tests of a batch share one model.
    RunTest(test, true);
    auto done = engine::Wait::Until([test] { return test->complete; });
    co_await done;
  }
}

// Sends the loaded collection back to the platform. A known document is updated in place; without
// one, a new document is created for the current scene and the scene is updated to list it.
void EMSUnitTester::SaveTestJson() {
  if (!sceneTests) {
    engine::Log::Warning("No stored unit tests are loaded: nothing saved");
    return;
  }
  const std::string text = sceneTests->Write();
  const std::shared_ptr<WebPlatform::User>& user = WebPlatform::UserBridge::user();
  if (resourceData) {
    resourceData->json_text = text;
    resourceData->author = user ? user->name : std::string();
    WebPlatform::ActivityBridge::UpdateResourceData<WebPlatform::ResourceData>(resourceData, {});
    return;
  }
  const auto& resource = ActivityContext::currentLearningResource();
  const auto content = resource ? resource->content() : nullptr;
  const std::shared_ptr<WebPlatform::Scene> scene = content ? content->GetScene() : nullptr;
  if (!scene) {
    engine::Log::Warning("No scene is loaded: the unit tests are not saved");
    return;
  }
  // Kept at once, so a later save takes the update branch above.
  resourceData = std::make_shared<WebPlatform::ResourceData>(kDocumentType, text);
  resourceData->app_id = scene->app_id;
  WebPlatform::ActivityBridge::CreateResourceData<WebPlatform::ResourceData>(
      resourceData, [scene](std::shared_ptr<WebPlatform::ResourceData> created) {
        // The scene gets the id only from a record that was really created; a null result leaves
        // its list unchanged.
        if (!created) return;
        scene->resource_data_ids.push_back(created->id);
        WebPlatform::ActivityBridge::UpdateScene<WebPlatform::Scene>(scene, {});
      });
}

void EMSUnitTester::Log(const std::string& line) {
  testLog += line + "\n";
}

}  // namespace Quorvanta::Electrical

QV_REGISTER_TYPES(EMSUnitTester) {
  using namespace Quorvanta::Electrical;
  engine::RegisterClass<EMSUnitTester>("Quorvanta.Electrical.EMSUnitTester",
                                       Quorvanta::kSystemModule, registry)
      .Base<engine::Behaviour>();
}
