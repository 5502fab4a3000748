/*
 * Keeps totals of right and wrong answers up to date without reading the whole list after each
 * answer. Touch queues a card's address, Count rereads the queued cards and shifts the totals by
 * the difference, and Recount rebuilds entries and totals when a check fails. Entries hold weak
 * pointers, so the tally keeps no card alive.
 */
#include "guides/procedure/GuideFooterTally.h"

#include "guides/procedure/GuideCardElementData.h"

namespace Quorvanta::UI::ResourceUI {

std::optional<bool> GuideFooterTally::StatusOf(GuideCardElementData& card) {
  return card.GetCurrentAnswerAttempt().answerStatus;
}

GuideFooterTally::Counts GuideFooterTally::Count(const std::vector<UIDataPtr>& cards) {
  bool current = valid_ && size_ == cards.size() && edits_ == UIData::treeEdits();
  // The first failed reread ends the loop, since the recount then replaces the entries and totals
  // anyway.
  for (size_t i = 0; current && i < touched_.size(); ++i)
    current = Reread(touched_[i]);
  if (!current) Recount(cards);
  touched_.clear();
  return counts_;
}

void GuideFooterTally::Touch(const void* card) {
  if (!valid_ || card == nullptr) return;
  // Answers without a count between them: past the list's size a recount is cheaper.
  if (touched_.size() >= size_) {
    Invalidate();
    return;
  }
  touched_.push_back(card);
}

void GuideFooterTally::Recount(const std::vector<UIDataPtr>& cards) {
  entries_.clear();
  counts_ = Counts{};
  for (const auto& record : cards) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
    if (card == nullptr) continue;
    Entry& entry = entries_[dynamic_cast<const void*>(card.get())];
    entry.card = card;
    entry.status = StatusOf(*card);
    Add(entry.status, 1);
  }
  valid_ = true;
  size_ = cards.size();
  edits_ = UIData::treeEdits();
}

bool GuideFooterTally::Reread(const void* card) {
  auto hit = entries_.find(card);
  // A card that is not registered (another guide's) counts for nothing here.
  if (hit == entries_.end()) return true;
  const std::shared_ptr<GuideCardElementData> alive = hit->second.card.lock();
  if (alive == nullptr) return false;
  const std::optional<bool> now = StatusOf(*alive);
  if (now == hit->second.status) return true;
  // The old status comes out before the new one goes in: with 4 correct and 3 incorrect, a card
  // turning from wrong to right gives 5 and 2.
  Add(hit->second.status, -1);
  hit->second.status = now;
  Add(now, 1);
  return true;
}

void GuideFooterTally::Add(std::optional<bool> status, int sign) {
  if (!status.has_value()) return;
  (*status ? counts_.correct : counts_.incorrect) += sign;
}

}  // namespace Quorvanta::UI::ResourceUI
