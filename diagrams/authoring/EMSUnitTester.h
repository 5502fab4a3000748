#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "diagrams/authoring/EMSUnitTest.h"
#include "engine/core/Signal.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::WebPlatform {
class ResourceData;
class Scene;
}  // namespace Quorvanta::WebPlatform
namespace Quorvanta::UI::ResourceUI {
class ProcedureGuideCardElementData;
}

namespace Quorvanta::Electrical {

// Checks the electrical model against the procedure guide: each measurement card becomes
// a test (its stored test, or one derived from the question's figure and unit, the card's
// measurement group and its correct answer) that an authoring host runs. Follows the guide
// by itself (preparing the current card's test) but runs nothing unasked. Main thread.
class EMSUnitTester : public SingletonComponent<EMSUnitTester> {
 public:
  using Card = std::shared_ptr<UI::ResourceUI::ProcedureGuideCardElementData>;
  using Verdict = std::function<void(bool)>;
  using LogOut = std::function<void(const std::string&)>;

  // What a derivation reads from a card and its scene.
  struct CardFacts {
    std::string id;
    // False when the card names no measurement group (the fields below stay empty).
    bool measured = false;
    std::string question;
    std::vector<std::string> childAnswers;
    int32_t correctAnswer = -1;
    // The first child measurement's kind (Voltage 1, Resistance 2, Current 4,
    // Capacitance 8, DC_Voltage 16).
    int32_t measurement = 0;
    // The node path of each child action of the measurement group, in order.
    std::vector<std::vector<int32_t>> childNodes;
  };

  std::vector<std::shared_ptr<EMSUnitTest>> tests;
  std::string testLog;
  std::shared_ptr<EMSUnitTestCollection> sceneTests;
  std::shared_ptr<EMSUnitTest> currentTest;
  std::shared_ptr<WebPlatform::ResourceData> resourceData;
  std::string currentPGID;

  void Start() override;
  void OnDestroy() override;

  // Reads the scene's first "EMSUnitTests" document into sceneTests (a text that does not
  // read leaves it unset, logged).
  void LoadSceneTests(const std::shared_ptr<WebPlatform::Scene>& scene);
  void ReadSceneTests(const std::string& text);
  void OnPGAdvance();

  const EMSUnitTestDatum* GetTestDatumForCurrentCard() const;
  std::shared_ptr<EMSUnitTest> MakeTestForCard(const Card& card);
  // The derivation on the facts of a card; null with the reason logged.
  std::shared_ptr<EMSUnitTest> DeriveTest(const CardFacts& facts);
  bool CurrentStepShouldHaveTest() const;
  bool CurrentStepHasTest();

  void RunTest(std::shared_ptr<EMSUnitTest> test, bool undoAfterTest, Verdict callback = {},
               LogOut log = {});
  void RunTest(std::shared_ptr<EMSUnitTest> test, Verdict callback = {}, LogOut log = {});
  void RunInverseTest(std::shared_ptr<EMSUnitTest> test, Verdict callback = {}, LogOut log = {});
  void RunTestForCard(const Card& card, Verdict callback = {}, LogOut log = {});
  // RunTestForCard on what was read from the card.
  void RunTestForFacts(const CardFacts& facts, Verdict callback = {}, LogOut log = {});
  void RunTestForCurrentCard(Verdict callback = {}, LogOut log = {});
  // Runs `tests` one after another once the model is ready, undoing each.
  void Begin();
  // Stores sceneTests as the scene's "EMSUnitTests" document; without stored tests
  // nothing is saved (logged).
  void SaveTestJson();
  void Log(const std::string& line);

  // The facts of a card and its scene's measurement group; `measured` and the result are
  // false (nothing logged) when the card names no measurement group.
  static bool ReadCard(const Card& card, CardFacts& facts);

 private:
  struct Run {
    std::shared_ptr<EMSUnitTest> test;
    bool undo = false;
    Verdict callback;
    LogOut log;
  };
  engine::Routine RunRoutine(std::shared_ptr<Run> run);
  // Applies a setState or changePropertyValue step, its undo put first in `inverse`;
  // false for the other kinds.
  bool ApplyStep(const EMSAction& step, std::deque<EMSAction>& inverse);
  engine::Routine BeginTesting();
  bool Fails(const std::string& line, const Verdict& callback, const LogOut& log);

  engine::Connection cardLoaded_;
};

}  // namespace Quorvanta::Electrical
