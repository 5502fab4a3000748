/*
 * Runs a guide as a walk through a tree of records: a start stores the window, numbers its cards
 * and looks for the target, and the path to that target decides which child each step moves to.
 * Moving on and rewinding go through MakeCurrent, which extends the active path and tells the
 * listeners. Scores divide the tallied answers by the length of the correct path. Cards must be
 * registered before the target search, because the search takes the first card from the registry.
 */
#include "guides/procedure/GuideModel.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/ActivityContext.h"
#include "engine/core/Log.h"
#include "engine/math/NumberFormat.h"
#include "engine/runtime/Application.h"
#include "guides/procedure/IGuideCard.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/EndSimulationDialog.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// A null record gives null, so callers can pass a missing child and test one result.
IGuideCard* AsCard(const UIDataPtr& record) {
  return dynamic_cast<IGuideCard*>(record.get());
}

// The loader's records by id (the first of an id wins, as in the loader's own lookup), so
// that walking a guide's tree costs one lookup per child instead of a scan of the list.
using RecordIndex = std::unordered_map<std::string, UIDataPtr>;

RecordIndex IndexRecords() {
  RecordIndex index;
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    index.reserve(loader->sceneData.size());
    for (const UIDataPtr& record : loader->sceneData) {
      if (record) index.emplace(record->id, record);
    }
  }
  return index;
}

std::vector<UIDataPtr> ChildrenOf(const UIData& record, const RecordIndex& index) {
  std::vector<UIDataPtr> children;
  children.reserve(record.childrenIDs.size());
  for (const std::string& id : record.childrenIDs) {
    // Ids without a loaded record are dropped, so a position in the result need not match the
    // position in childrenIDs.
    auto hit = index.find(id);
    if (hit != index.end()) children.push_back(hit->second);
  }
  return children;
}

// Depth first in pre-order from `root` itself, with an explicit stack so that deep trees
// do not recurse; `visit` returns true to stop. Bounded so that a cycle of ids ends.
template <class Visit>
void Walk(const UIDataPtr& root, const RecordIndex& index, Visit visit) {
  if (root == nullptr) return;
  std::vector<std::pair<UIDataPtr, int>> stack{{root, 0}};
  // One visit for each indexed record and one for a root that is not in the index. With 4 records
  // the walk ends after at most 5 visits, even if two records name each other as children.
  size_t budget = index.size() + 1;
  while (!stack.empty() && budget-- > 0) {
    // Copied out, because pop_back destroys the stack's own entry while the record is still
    // needed.
    auto [at, depth] = stack.back();
    stack.pop_back();
    if (visit(at, depth)) return;
    std::vector<UIDataPtr> below = ChildrenOf(*at, index);
    // Pushed in reverse so that the first child is popped first: children A and B go on as B, A,
    // and the subtree of A is walked before B.
    for (auto it = below.rbegin(); it != below.rend(); ++it)
      stack.emplace_back(*it, depth + 1);
  }
}

}  // namespace

GuideModel::GuideModel(GuideRules rules) : rules_(rules) {
  requestParameter = [](const std::string& key, std::function<void(std::string)> reply) {
    WebPlatform::LearningResourceExtensions::GetScenarioParameterValue(
        ActivityContext::currentLearningResource(), key,
        [reply = std::move(reply)](std::string value) { reply(std::move(value)); });
  };
}

UIDataPtr GuideModel::currentCard() {
  GuideState& s = state();
  return s.activePath.empty() ? nullptr : s.activePath.back();
}

void GuideModel::MakeCurrent(const UIDataPtr& card) {
  if (card == nullptr) return;
  GuideState& s = state();
  // Find answers path.size() for a card that is not on the path. A card already there is not
  // appended twice, which lets TraverseToCard end here with its target still last.
  if (s.activeIndex.Find(s.activePath, card.get()) == s.activePath.size()) {
    s.activeIndex.PushBack(s.activePath, card);
  }
  if (onCurrentCardShown) onCurrentCardShown();
  if (IGuideCard* guideCard = AsCard(card)) guideCard->SetAsActiveCard();
  s.onCardLoaded.Invoke();
}

void GuideModel::RegisterCard(const UIDataPtr& card) {
  GuideState& s = state();
  // The insert doubles as the duplicate test. A card that is new to the set makes both tallies
  // stale, as their totals do not include it yet.
  if (card == nullptr || !s.registered.insert(card.get()).second) return;
  s.cards.push_back(card);
  s.tally.Invalidate();
  s.footerTally.Invalidate();
}

bool GuideModel::RunsInCurrentMode() const {
  if (!rules_.skipInAssessment) return true;
  const auto& resource = ActivityContext::currentLearningResource();
  // Without a current learning resource there is no assessment mode to respect, so the guide runs.
  return resource == nullptr || resource->level_mode_enum() != WebPlatform::LevelMode::assessment;
}

bool GuideModel::StartAtLoad(const UIDataPtr& window,
                             const std::function<void()>& initializeSubtree) {
  if (window == nullptr || !RunsInCurrentMode()) return false;
  // Initialising comes first because it registers the cards among which FindPathToAnswer looks up
  // the first one of the path.
  if (initializeSubtree) initializeSubtree();
  GuideState& s = state();
  s.window = window;
  s.ended = false;
  // Raised before the search, so that a parameter request made by it carries the number of this
  // run.
  ++s.run;
  // A load-time run reports to the learning resource, whatever ran before it.
  s.addOnMode = false;
  s.onCompleted = nullptr;
  SetStepNumbers(window);
  FindPathToAnswer();
  // Does not wait for a parameter reply that comes in a later frame; until then the correct path
  // is empty and the shares are taken over the registered cards.
  UpdateAttempt();
  return true;
}

bool GuideModel::StartForCaller(const UIDataPtr& window,
                                const std::function<void()>& initializeSubtree,
                                const std::string& answerId,
                                std::function<void(float, const std::string&)> onCompleted) {
  if (window == nullptr) return false;
  GuideState& s = state();
  if (rules_.exclusiveCallerStart && s.window != nullptr) {
    // Its end would empty the state of the guide that runs now.
    engine::Log::Warning(std::string("A ") + rules_.kind + " is running; \"" + window->label() +
                         "\" is not started");
    return false;
  }
  if (initializeSubtree) initializeSubtree();
  // A target that is not in the guide must not pick up a path left by an earlier run.
  if (rules_.exclusiveCallerStart) s.correctAnswerPath.clear();
  s.window = window;
  s.ended = false;
  ++s.run;
  s.addOnMode = true;
  s.onCompleted = std::move(onCompleted);
  SetStepNumbers(window);
  if (answerId.empty() && rules_.callerStartSearchesEmptyTarget) {
    FindPathToAnswer();
  } else {
    // An empty id finds no record. Under exclusiveCallerStart the path was cleared above, so it
    // then stays empty and no card is made current.
    FindPathToAnswer(answerId);
  }
  return true;
}

void GuideModel::SetStepNumbers(const UIDataPtr& parent) {
  // The window is depth 0 and gets no number; a card directly below it gets 1 and that card's
  // children get 2. Records that are not cards still add a level for what lies under them.
  Walk(parent, IndexRecords(), [&parent](const UIDataPtr& at, int depth) {
    if (at != parent) {
      if (IGuideCard* card = AsCard(at)) card->SetStepNumber(depth);
    }
    return false;
  });
}

void GuideModel::FindPathToAnswer(std::function<void()> onFinished) {
  GuideState& s = state();
  s.correctAnswerPath.clear();
  if (s.window == nullptr) {
    if (onFinished) onFinished();
    return;
  }
  const std::string answer = AnswerKeyEntry(s.window->id);
  if (!answer.empty()) {
    FindPathToAnswer(answer, std::move(onFinished));
    return;
  }
  // Held weakly, so that a pending request does not keep a closed window alive.
  std::weak_ptr<UIData> asked = s.window;
  const uint64_t run = s.run;
  requestParameter(kFaultParameter, [this, asked, run, onFinished](std::string value) {
    GuideState& now = state();
    UIDataPtr window = asked.lock();
    // The window test alone would accept a reply asked for by an earlier run of the same window;
    // the run number tells the two apart. A dropped reply does not call onFinished.
    if (window == nullptr || now.window != window || now.run != run) {
      engine::Log::Info(std::string("A late fault parameter for a ") + rules_.kind +
                        " that no longer runs is ignored");
      return;
    }
    OnFaultParameter(value, onFinished);
  });
}

void GuideModel::OnFaultParameter(const std::string& value, std::function<void()> onFinished) {
  GuideState& s = state();
  std::string target;
  if (!value.empty()) {
    // Text that does not parse is looked up as -1. When the lookup finds no record the target
    // stays empty and the default path below decides.
    const int32_t fault = engine::NumberFormat::ParseInt32(value).value_or(-1);
    target = FindIdOfLegacyPGAnswer(s.window, fault);
  }
  if (target.empty()) {
    // A window without children has no default path to follow, so the search finishes without a
    // target.
    if (s.window->childrenIDs.empty()) {
      if (onFinished) onFinished();
      return;
    }
    target = UIDataExtensions::FindLastChildOfDefaultPath(s.window);
  }
  SetCorrectAnswer(target);
  // Without an answer key to hold the target the search would ask again and again.
  if (AnswerKeyEntry(s.window->id).empty()) {
    FindPathToAnswer(target, std::move(onFinished));
    return;
  }
  // The entry is now in the answer key, so this call takes the answer key branch and sends no
  // second request.
  FindPathToAnswer(std::move(onFinished));
}

UIDataPtr GuideModel::FindInWindow(const std::string& id) const {
  const UIDataPtr& window = const_cast<GuideModel*>(this)->state().window;
  if (window == nullptr || id.empty()) return nullptr;
  UIDataPtr found;
  Walk(window, IndexRecords(), [&](const UIDataPtr& at, int) {
    if (at->id == id) found = at;
    return found != nullptr;
  });
  return found;
}

// Needs a window in the state. Both callers pass a record from FindInWindow, which finds nothing
// without one. The path is built aside and then replaces the old one as a whole, so no ids of an
// earlier target remain in it.
void GuideModel::PathTo(const UIDataPtr& target) {
  GuideState& s = state();
  std::vector<std::string> path;
  if (target == s.window) {
    path.push_back(target->id);
  } else {
    UIDataExtensions::FindPathToObject(s.window.get(), target, path);
  }
  s.correctAnswerPath = std::move(path);
}

void GuideModel::FindPathToAnswer(const std::string& answerId, std::function<void()> onFinished) {
  GuideState& s = state();
  // An id that is not in the window leaves the correct path as it was, and the lookup below then
  // works on that path.
  if (UIDataPtr target = FindInWindow(answerId)) PathTo(target);
  if (!s.correctAnswerPath.empty()) {
    const std::string& first = s.correctAnswerPath.front();
    auto hit = std::find_if(s.cards.begin(), s.cards.end(),
                            [&first](const UIDataPtr& card) { return card->id == first; });
    if (hit != s.cards.end()) MakeCurrent(*hit);
  }
  if (onFinished) onFinished();
}

void GuideModel::SetCorrectAnswer(const std::string& answer) {
  GuideState& s = state();
  if (s.window == nullptr) return;
  // Written even when the id is not in the window; in that case the path does not change. The
  // current card is left alone either way.
  SetAnswerKeyEntry(s.window->id, answer);
  if (UIDataPtr target = FindInWindow(answer)) PathTo(target);
}

int GuideModel::CorrectAnswerIndex(const UIData& card) const {
  // A top-level card with a single answer, in a window drawn as a view, always goes on.
  if (card.childrenIDs.size() == 1 && !engine::Application::isVR()) {
    auto window = std::dynamic_pointer_cast<ResourceWindowData>(card.parent());
    if (window != nullptr && window->windowView() != nullptr) return 0;
  }
  const std::vector<std::string>& path = const_cast<GuideModel*>(this)->state().correctAnswerPath;
  const size_t at = const_cast<GuideModel*>(this)->state().correctIndex.Find(path, card.id);
  // Find gives path.size() for a card off the path, so one test covers both cases. With the path
  // a, b, c: card a is at 0 and looks for b, card c is at 2 and 3 >= 3 gives -1, and an absent
  // card is at 3 and gives -1 too.
  if (at + 1 >= path.size()) return -1;
  auto child = std::find(card.childrenIDs.begin(), card.childrenIDs.end(), path[at + 1]);
  if (child == card.childrenIDs.end()) return -1;
  return static_cast<int>(child - card.childrenIDs.begin());
}

bool GuideModel::OnCorrectPath(const std::string& id) const {
  GuideState& s = const_cast<GuideModel*>(this)->state();
  return s.correctIndex.Find(s.correctAnswerPath, id) < s.correctAnswerPath.size();
}

void GuideModel::NoteAnswer(const IAssessable& card) {
  // The two tallies key their entries differently: this one by the address of the IAssessable
  // base, the footer's by the address of the whole object. The two can differ for one card, so
  // each gets its own form.
  state().tally.Touch(&card);
  state().footerTally.Touch(dynamic_cast<const void*>(&card));
}

void GuideModel::NextCard() {
  UIDataPtr card = currentCard();
  if (card == nullptr) return;
  if (card->childrenIDs.empty()) {
    End(card);
    return;
  }
  const int index = CorrectAnswerIndex(*card);
  if (index < 0) {
    // The target moved off this card's branch while the guide ran: nothing to follow.
    if (rules_.endWhenNoNextCard) {
      engine::Log::Warning(std::string("The ") + rules_.kind + " card \"" + card->label() +
                           "\" has no answer on the correct path; the run ends here");
      End(card);
    } else {
      engine::Log::Warning(std::string("The ") + rules_.kind + " card \"" + card->label() +
                           "\" has no answer on the correct path; it stays current");
    }
    return;
  }
  const std::vector<UIDataPtr> children = card->children();
  // The index counts childrenIDs, while this list holds records. If it holds fewer, the child
  // becomes null and is reported below instead of being read out of range.
  const UIDataPtr next =
      static_cast<size_t>(index) < children.size() ? children[static_cast<size_t>(index)] : nullptr;
  if (AsCard(next) == nullptr) {
    engine::Log::Warning(std::string("The next step of the ") + rules_.kind + " card \"" +
                         card->label() + "\" is not a card; the run stops there");
    return;
  }
  MakeCurrent(next);
}

void GuideModel::End(const UIDataPtr& card) {
  GuideState& s = state();
  // A load-time run keeps its window, cards and paths after the end, and PercentComplete and Score
  // still read them for the report.
  if (!s.addOnMode) {
    s.ended = true;
    UpdateAttempt();
    SubmitScore();
    return;
  }
  // Taken before the state is emptied, since the score needs the window and the correct path.
  const float score = Score();
  // A copy, so that the function stays alive while it runs even if it resets the state that holds
  // the original.
  auto onCompleted = s.onCompleted;
  const UIDataPtr window = s.window;
  if (onCompleted) onCompleted(score, card->id);
  if (window != nullptr) {
    auto holder = UIDataExtensions::FindParentOfType<ResourceWindowData>(*window);
    if (holder != nullptr) {
      if (ResourceWindowView* view = holder->windowView()) view->ToggleWindow(false);
    }
  }
  if (onCallerRunEnded) onCallerRunEnded();
  GuideState& after = state();
  after.window.reset();
  after.cards.clear();
  after.registered.clear();
  after.activePath.clear();
  after.correctAnswerPath.clear();
  after.onCardLoaded.Clear();
  after.tally.Invalidate();
  after.footerTally.Invalidate();
  // Makes a parameter reply still on its way count as late.
  ++after.run;
}

void GuideModel::TraverseToCard(const UIDataPtr& card) {
  GuideState& s = state();
  if (card == nullptr || s.activeIndex.Find(s.activePath, card.get()) == s.activePath.size()) {
    engine::Log::Warning(std::string("A ") + rules_.kind +
                         " can only rewind to a card it has already shown");
    return;
  }
  // Each card from the end back to the target is told to traverse, the target included, but the
  // target is not removed. Rewinding A, B, C, D to B traverses D, C and B and leaves A, B.
  while (!s.activePath.empty()) {
    UIDataPtr last = s.activePath.back();
    if (IGuideCard* guideCard = AsCard(last)) guideCard->Traverse();
    if (last == card) break;
    s.activeIndex.PopBack(s.activePath);
  }
  MakeCurrent(card);
}

std::pair<int, int> GuideModel::CountStatuses() {
  // Dereferences the window, so callers must check it first, as Score and PercentComplete do.
  return state().tally.Counts(*state().window);
}

float GuideModel::Score() {
  GuideState& s = state();
  if (s.window == nullptr || s.window->GetChildAssesables(true).empty()) return 0.0f;
  // Without a correct path the registered cards are the divisor. With a path of 4 cards and 3
  // right first answers the score is 0.75.
  const size_t d = !s.correctAnswerPath.empty() ? s.correctAnswerPath.size() : s.cards.size();
  // No path and an emptied registry (an add-on run ended beside this one): nothing to
  // share out.
  if (d == 0) return 0.0f;
  return static_cast<float>(CountStatuses().first) / static_cast<float>(d);
}

float GuideModel::PercentComplete() {
  GuideState& s = state();
  if (s.window == nullptr || s.window->GetChildAssesables(true).empty()) return 0.0f;
  const size_t d = !s.correctAnswerPath.empty() ? s.correctAnswerPath.size() : s.cards.size();
  if (d == 0) return 0.0f;
  // Uses the answered count, right or wrong: 4 answers on a path of 4 give 1.0 here even when 2 of
  // them were wrong and Score gives 0.5.
  return static_cast<float>(CountStatuses().second) / static_cast<float>(d);
}

void GuideModel::UpdateAttempt() {
  if (state().addOnMode) return;
  const auto& resource = ActivityContext::currentLearningResource();
  if (resource != nullptr) resource->UpdateAttempt(PercentComplete(), Score(), "");
}

void GuideModel::SubmitScore() {
  // Not an equality test, because the tally covers the whole window and not just the path: 5
  // answers against a path of 4 give 1.25.
  if (PercentComplete() >= 1.0f) {
    EndSimulationDialog::ShowCompletedScenarioAlert(true);
  } else {
    EndSimulationDialog::ShowReturnToMainUIAlert();
  }
}

void GuideModel::Reset() {
  GuideState& s = state();
  s.window.reset();
  s.cards.clear();
  s.registered.clear();
  s.activePath.clear();
  s.correctAnswerPath.clear();
  s.onCardLoaded.Clear();
  s.tally.Invalidate();
  s.footerTally.Invalidate();
  s.addOnMode = false;
  s.onCompleted = nullptr;
  s.ended = false;
  // Raised and not set back to zero, as a restarted count could match the number held by a pending
  // reply.
  ++s.run;
}

std::string GuideModel::FindIdOfLegacyPGAnswer(const UIDataPtr& record, int32_t legacyFaultId) {
  std::string found;
  Walk(record, IndexRecords(), [&](const UIDataPtr& at, int) {
    // Records without the property are passed over, and the walk stops at the first match.
    auto legacy = at->GetPropertyData<IntPropertyData>("legacyId");
    if (legacy != nullptr && legacy->data == legacyFaultId) found = at->id;
    return !found.empty();
  });
  return found;
}

std::vector<UIDataPtr> GuideModel::GetProcedureGuideAnswers(const UIDataPtr& parent) {
  std::vector<UIDataPtr> leaves;
  const RecordIndex index = IndexRecords();
  Walk(parent, index, [&leaves, &index](const UIDataPtr& at, int) {
    // Judged by loaded children, so a record whose child ids match no loaded record is a leaf as
    // well.
    if (ChildrenOf(*at, index).empty()) leaves.push_back(at);
    return false;
  });
  return leaves;
}

std::string GuideModel::AnswerKeyEntry(const std::string& id) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return {};
  // The first entry for an id decides. A missing loader, a missing entry and an empty answer look
  // the same to the caller.
  for (const AnswerKey& entry : loader->answers) {
    if (entry.id == id) return entry.answer;
  }
  return {};
}

void GuideModel::SetAnswerKeyEntry(const std::string& id, const std::string& answer) {
  UIRootLoader* loader = UIRootLoader::Instance();
  // Nothing is stored without a loader, which is why OnFaultParameter reads the entry back before
  // relying on it.
  if (loader == nullptr) return;
  for (AnswerKey& entry : loader->answers) {
    if (entry.id == id) {
      entry.answer = answer;
      return;
    }
  }
  loader->answers.push_back({id, answer});
}

}  // namespace Quorvanta::UI::ResourceUI
