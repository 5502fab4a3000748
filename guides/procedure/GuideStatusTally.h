#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "resource_ui/UIData.h"
#include "resource_ui/elements/IAssessable.h"

namespace Quorvanta::UI::ResourceUI {

// The counts of a guide window's scored records whose first attempt has a status: answered
// right, and answered at all. Kept between answers: a card says when its status may have
// changed and only that card is read again; scored records that are not cards are read at
// every count. The whole list is recounted when it may have changed: when told, when the
// window, the list's size or the record tree changed.
class GuideStatusTally {
 public:
  // {right, answered} over the window's scored descendants.
  std::pair<int, int> Counts(const UIData& window);
  // The next count recounts the whole list.
  void Invalidate() {
    valid_ = false;
    touched_.clear();
  }
  // The record's status may have changed: it is read again at the next count.
  void Touch(const IAssessable* scored);

  // The status that counts for a record: its first attempt's.
  static std::optional<bool> StatusOf(const IAssessable& scored);

 private:
  struct Entry {
    std::weak_ptr<IAssessable> record;
    std::optional<bool> status;
    // How often the record is in the list.
    int times = 0;
  };
  void Recount(const UIData& window, const std::vector<std::shared_ptr<IAssessable>>& list);
  // False when the record is gone: the list is then stale.
  bool Reread(const IAssessable* scored);
  // Counts `times` records of that status (a negative number takes them off).
  void Add(std::optional<bool> status, int times);

  bool valid_ = false;
  const UIData* window_ = nullptr;
  size_t size_ = 0;
  uint64_t edits_ = 0;
  std::unordered_map<const IAssessable*, Entry> entries_;
  std::vector<const IAssessable*> touched_;
  std::vector<const IAssessable*> others_;
  int right_ = 0;
  int answered_ = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
