#pragma once

#include <tsl/ordered_map.h>

#include <string_view>
#include <vector>

#include "core/Keys.h"

namespace Quorvanta {

// The per-channel switches of the development logger, all off at start. The table is
// filled with every key on first need; a key set before that is the only one it holds.
class DBugController {
 public:
  using Settings = tsl::ordered_map<Keys, bool>;

  // The switch table (created empty).
  static Settings& KeySettings();
  // Every key in declaration order, filling the table when the list is empty.
  static const std::vector<Keys>& AllKeys();
  // Sets a switch, adding the key when absent.
  static void SetKey(Keys key, bool enabled);
  // Inverts a switch; an absent key throws std::out_of_range.
  static void ToggleKey(Keys key);
  // The key's switch (false when absent), filling the table when it is empty.
  static bool CheckEnabled(Keys key);
  // `None` for empty text; else the first key whose name equals the text ignoring case;
  // `Other` when none does.
  static Keys GetKeyFromStr(std::string_view text);
  // Sets every key present in the table.
  static void SetAllKeys(bool enabled);

 private:
  static void Fill();
};

}  // namespace Quorvanta
