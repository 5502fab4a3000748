#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class GuideCardElementData;

// The footer's counts over a guide's registered cards: those whose current attempt was
// answered right, and answered wrong. Kept between answers like GuideStatusTally: a card
// that records an answer is read again at the next count, and the whole list is recounted
// when told, or when the list's size or the record tree changed.
class GuideFooterTally {
 public:
  struct Counts {
    int correct = 0;
    int incorrect = 0;
  };
  Counts Count(const std::vector<UIDataPtr>& cards);
  void Invalidate() {
    valid_ = false;
    touched_.clear();
  }
  // The card's status may have changed: it is read again at the next count. Cards are
  // named by their whole object (`dynamic_cast<const void*>`), whichever base told.
  void Touch(const void* card);

  // The status that counts for a card: its current attempt's.
  static std::optional<bool> StatusOf(GuideCardElementData& card);

 private:
  struct Entry {
    std::weak_ptr<GuideCardElementData> card;
    std::optional<bool> status;
  };
  void Recount(const std::vector<UIDataPtr>& cards);
  // False when the card is gone: the list is then stale.
  bool Reread(const void* card);
  void Add(std::optional<bool> status, int sign);

  bool valid_ = false;
  size_t size_ = 0;
  uint64_t edits_ = 0;
  std::unordered_map<const void*, Entry> entries_;
  std::vector<const void*> touched_;
  Counts counts_;
};

}  // namespace Quorvanta::UI::ResourceUI
