#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The authoring part of a play: admin edit mode switched on after the load, an optional
// save of the authored UI, and what the editor bar and the saves showed.
class AuthoringReport {
 public:
  using Json = nlohmann::ordered_json;

  // Turns edit mode on (refused for a user who is not a logged-in admin), then with `save`
  // runs the loader's Save and `step` until its requests have reported. False when an
  // asked-for save was refused, kept a document that did not read, or failed.
  static bool Run(bool save, const std::function<void()>& step);
  // {"edit_mode", "editor_bar": [button texts], "saves": [{"document","type","result"}]};
  // a created document is "(new)".
  static Json Gather();
  static void WriteText(const Json& authoring, std::ostream& out);
};

}  // namespace Quorvanta::App
