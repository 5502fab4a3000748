#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The authoring host of the electrical unit tester: after the load, each measurement card
// of the running guide (one with a stored test or a measurement group) gets its stored
// test (inverted for a "No" card) or its derived one, and all run as one batch, each
// undone after it. A card off the correct path passes when its reading leads to one of
// its branches ("Yes" or "No").
class UnitTestReport {
 public:
  using Json = nlohmann::ordered_json;

  // [{card, step, question, source ("stored" or "derived"), off_path (only when true),
  // verdict, log}], one per card
  // in guide order; `frame` advances the play by one frame.
  static Json Run(const std::function<void()>& frame);
  // The first card whose verdict is not PASSED, as "<card id> ("<question>")"; empty when
  // every card passed.
  static std::string FirstFailure(const Json& report);
  // One PASSED or FAILED line per card.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
