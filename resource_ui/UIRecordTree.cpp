#include "resource_ui/UIRecordTree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

uint64_t& UIRecordTree::scopesEnded() {
  static uint64_t ended = 0;
  return ended;
}

size_t UIRecordTree::RefuseCycles(const std::vector<std::shared_ptr<UIData>>& records) {
  // The first record of an id is the one lookups find.
  std::unordered_map<std::string, UIData*> byId;
  std::unordered_set<std::string> listed;
  for (const auto& record : records) {
    if (!record) continue;
    byId.emplace(record->id, record.get());
    listed.insert(record->childrenIDs.begin(), record->childrenIDs.end());
  }
  enum class Mark { open, done };
  std::unordered_map<const UIData*, Mark> marks;
  struct Level {
    UIData* record;
    size_t next;
  };
  size_t refused = 0;
  const auto walk = [&](UIData* top) {
    if (marks.count(top) != 0) return;
    marks[top] = Mark::open;
    std::vector<Level> stack{{top, 0}};
    while (!stack.empty()) {
      Level& level = stack.back();
      std::vector<std::string>& ids = level.record->childrenIDs;
      if (level.next >= ids.size()) {
        marks[level.record] = Mark::done;
        stack.pop_back();
        continue;
      }
      auto found = byId.find(ids[level.next]);
      if (found == byId.end()) {
        ++level.next;
        continue;
      }
      UIData* child = found->second;
      auto mark = marks.find(child);
      if (mark == marks.end()) {
        ++level.next;
        marks[child] = Mark::open;
        stack.push_back({child, 0});  // `level` is not used after this
        continue;
      }
      if (mark->second == Mark::open) {
        // The child is on the path from the top down to here: the link closes a loop.
        const std::string holder = level.record->id;
        engine::Log::Warning(child == level.record
                                 ? "UI record \"" + holder +
                                       "\" lists itself as a child; the link is refused"
                                 : "UI record \"" + holder + "\" lists its ancestor \"" +
                                       child->id + "\" as a child; the link is refused");
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(level.next));
        ++refused;
        continue;
      }
      ++level.next;
    }
  };
  // Top records first, so that a loop is broken at the link that leads back up.
  for (const auto& record : records)
    if (record && listed.count(record->id) == 0) walk(record.get());
  for (const auto& record : records)
    if (record) walk(record.get());
  // Child lists changed: lookups must not answer from an index of the lists as they were.
  if (refused > 0) ++UIData::treeEdits();
  return refused;
}

}  // namespace Quorvanta::UI::ResourceUI
