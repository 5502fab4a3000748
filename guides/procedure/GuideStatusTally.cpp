/*
 * Counts how many of a window's assessable records were answered and how many of those were right
 * at the first attempt. Touch just queues a record; Counts later rereads the queued ones and
 * corrects the totals, or has Recount rebuild them when the window, list size or tree edits
 * differ.
 */
#include "guides/procedure/GuideStatusTally.h"

#include "guides/procedure/GuideCardElementData.h"

namespace Quorvanta::UI::ResourceUI {

std::optional<bool> GuideStatusTally::StatusOf(const IAssessable& scored) {
  const std::vector<InteractionSystem::AnswerAttempt> attempts = scored.AnswerAttempts();
  if (attempts.empty()) return std::nullopt;
  // The first attempt decides, so a right answer after a wrong one does not raise the score.
  return attempts.front().answerStatus;
}

std::pair<int, int> GuideStatusTally::Counts(const UIData& window) {
  const auto& list = window.GetChildAssesables(true);
  bool current =
      valid_ && window_ == &window && size_ == list.size() && edits_ == UIData::treeEdits();
  for (size_t i = 0; current && i < touched_.size(); ++i)
    current = Reread(touched_[i]);
  // Records that are not guide cards are reread at each count, so a change in them is seen without
  // a touch.
  for (size_t i = 0; current && i < others_.size(); ++i)
    current = Reread(others_[i]);
  if (!current) Recount(window, list);
  touched_.clear();
  return {right_, answered_};
}

void GuideStatusTally::Touch(const IAssessable* scored) {
  if (!valid_ || scored == nullptr) return;
  // Answers without a count between them: past the list's size a recount is cheaper.
  if (touched_.size() >= size_) {
    Invalidate();
    return;
  }
  touched_.push_back(scored);
}

void GuideStatusTally::Recount(const UIData& window,
                               const std::vector<std::shared_ptr<IAssessable>>& list) {
  entries_.clear();
  others_.clear();
  right_ = 0;
  answered_ = 0;
  for (const auto& scored : list) {
    Entry& entry = entries_[scored.get()];
    // A record listed twice shares one entry with times 2. Its status is read once but added
    // twice, and Reread later moves the totals by 2 to match.
    if (entry.times++ == 0) {
      entry.record = scored;
      entry.status = StatusOf(*scored);
      if (dynamic_cast<const GuideCardElementData*>(scored.get()) == nullptr) {
        others_.push_back(scored.get());
      }
    }
    Add(entry.status, 1);
  }
  valid_ = true;
  window_ = &window;
  size_ = list.size();
  edits_ = UIData::treeEdits();
}

bool GuideStatusTally::Reread(const IAssessable* scored) {
  auto hit = entries_.find(scored);
  // A record outside the list (a card of another window) counts for nothing here.
  if (hit == entries_.end()) return true;
  const std::shared_ptr<IAssessable> alive = hit->second.record.lock();
  // The record is gone, so its share of the totals is stale and the caller must recount.
  if (alive == nullptr) return false;
  const std::optional<bool> now = StatusOf(*alive);
  if (now == hit->second.status) return true;
  Add(hit->second.status, -hit->second.times);
  hit->second.status = now;
  Add(now, hit->second.times);
  return true;
}

void GuideStatusTally::Add(std::optional<bool> status, int times) {
  if (!status.has_value()) return;
  answered_ += times;
  if (*status) right_ += times;
}

}  // namespace Quorvanta::UI::ResourceUI
