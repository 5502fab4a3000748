#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/runtime/PerWorld.h"
#include "guides/procedure/GuideFooterTally.h"
#include "guides/procedure/GuidePathIndex.h"
#include "guides/procedure/GuideStatusTally.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// The run-time state of the one running guide of a kind (each engine world starts it
// afresh). Cards are records that also implement IGuideCard.
struct GuideState {
  // The guide window that runs now.
  UIDataPtr window;
  // Every card that has initialised, in registration order, each once.
  std::vector<UIDataPtr> cards;
  std::unordered_set<const UIData*> registered;
  // The cards made current so far; the last is the current card.
  std::vector<UIDataPtr> activePath;
  // The card ids from the top-level card of the correct path down to the target.
  std::vector<std::string> correctAnswerPath;
  // Raised each time a card is made current.
  engine::Signal<> onCardLoaded;
  // Started by a caller that is told the result instead of the learning resource.
  bool addOnMode = false;
  std::function<void(float score, const std::string& endCardId)> onCompleted;
  // A load-time run has reached its end card and reported.
  bool ended = false;
  // Counts starts and resets, so that a fault-parameter reply meant for an earlier run
  // can tell that it is late.
  uint64_t run = 0;
  // Lookups into the two paths, and the window's and the footer's answer counts kept
  // between answers.
  GuidePathIndex<UIDataPtr> activeIndex;
  GuidePathIndex<std::string> correctIndex;
  GuideStatusTally tally;
  GuideFooterTally footerTally;
};

// Where the guide and the conversation differ.
struct GuideRules {
  // Written in log lines.
  const char* kind = "procedure guide";
  // A card whose children hold no step of the correct path ends the run when it is asked
  // to move on (otherwise the card stays current).
  bool endWhenNoNextCard = false;
  // A caller's start refuses to run while another run is on, and drops the old path.
  bool exclusiveCallerStart = true;
  // A caller's start with an empty target searches it as at load.
  bool callerStartSearchesEmptyTarget = false;
  // The load-time start does nothing in assessment mode.
  bool skipInAssessment = true;
};

// The logic of a guide, written once over a state: target search, current card, moving
// on, rewinding, scoring and the attempt.
class GuideModel {
 public:
  explicit GuideModel(GuideRules rules);

  static constexpr const char* kFaultParameter = "procedure_guide_fault_id";

  GuideState& state() { return state_.Get(); }
  const GuideRules& rules() const { return rules_; }

  // Told each time a card is made current (the top bar shows it, the window scrolls).
  std::function<void()> onCurrentCardShown;
  // Told when a caller's run has ended and the state is idle again (the top bar hides).
  std::function<void()> onCallerRunEnded;
  // Asks the current learning resource for a scenario parameter; the reply may come in a
  // later frame. Replaceable so that a slow reply can be staged.
  std::function<void(const std::string& key, std::function<void(std::string)> reply)>
      requestParameter;

  UIDataPtr currentCard();
  // Appends the card unless it is on the active path already, then shows it.
  void MakeCurrent(const UIDataPtr& card);
  void RegisterCard(const UIDataPtr& card);

  // The load-time start of `window`: false when it does not run (assessment mode).
  // `initializeSubtree` initialises the record's subtree, which registers the cards.
  bool StartAtLoad(const UIDataPtr& window, const std::function<void()>& initializeSubtree);
  // A caller's start: false when refused (another run is on), before the subtree is
  // initialised, so that a refused guide registers no card.
  bool StartForCaller(const UIDataPtr& window, const std::function<void()>& initializeSubtree,
                      const std::string& answerId,
                      std::function<void(float, const std::string&)> onCompleted);
  // Whether a start at load would run in the current level mode.
  bool RunsInCurrentMode() const;

  // The target from the answer key, else from the scenario's fault parameter, else the
  // end of the default path; then the first card of the path becomes current.
  void FindPathToAnswer(std::function<void()> onFinished = nullptr);
  void FindPathToAnswer(const std::string& answerId, std::function<void()> onFinished = nullptr);
  // Makes `answer` the target: the answer key's entry for the window and the path.
  void SetCorrectAnswer(const std::string& answer);
  // Moves to the card of the path below the current one, or ends the run at an end card.
  void NextCard();
  // Rewinds to an earlier card of the active path; a card not on it is refused.
  void TraverseToCard(const UIDataPtr& card);
  // The index among the children of `card` of the child on the correct path; -1 for the
  // target and for cards off the path.
  int CorrectAnswerIndex(const UIData& card) const;
  // Whether the id is on the correct path.
  bool OnCorrectPath(const std::string& id) const;
  // The card's recorded answer may have changed: the counts read it again.
  void NoteAnswer(const IAssessable& card);

  // Shares of the correct path answered right the first time, and answered at all.
  float Score();
  float PercentComplete();
  // Sends percent complete and score to the learning resource (not for a caller's run).
  void UpdateAttempt();
  // The completed-scenario alert when everything is answered, else the end question.
  void SubmitScore();

  void Reset();

  // The id of the first record, depth first from `record` itself, whose int "legacyId"
  // equals `legacyFaultId`; empty when none.
  static std::string FindIdOfLegacyPGAnswer(const UIDataPtr& record, int32_t legacyFaultId);
  // The leaves under `parent` in tree order; `parent` itself when it has no children.
  static std::vector<UIDataPtr> GetProcedureGuideAnswers(const UIDataPtr& parent);
  // The answer key's answer for `id`, empty without one.
  static std::string AnswerKeyEntry(const std::string& id);
  // Adds or replaces the answer key's entry for `id`.
  static void SetAnswerKeyEntry(const std::string& id, const std::string& answer);

 private:
  void SetStepNumbers(const UIDataPtr& parent);
  void OnFaultParameter(const std::string& value, std::function<void()> onFinished);
  void End(const UIDataPtr& card);
  UIDataPtr FindInWindow(const std::string& id) const;
  void PathTo(const UIDataPtr& target);
  std::pair<int, int> CountStatuses();

  GuideRules rules_;
  engine::PerWorld<GuideState> state_;
};

}  // namespace Quorvanta::UI::ResourceUI
