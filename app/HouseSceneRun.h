#pragma once

#include <optional>
#include <string>

#include "house/builder/AuthoringHost.h"

namespace Quorvanta::App {

// "quorvanta house" with the builder drawn: the house, its guides, handles and inspector
// panel on the screen, in a window (`--window`, where the author edits with the mouse until
// the window is closed) or off the screen for a script's pointer steps and a screenshot.
struct HouseSceneRun {
  std::optional<House::AuthoringHost::Json> script;
  std::string houseText;
  std::string out;
  std::string screenshot;
  std::string windowMap;
  bool window = false;

  // 0 when built; 2 for a script that fails, a window that cannot open or a file that
  // cannot be written. `counts` gets the record counts.
  int Run(House::AuthoringHost::Json& counts, std::string& error);
};

}  // namespace Quorvanta::App
