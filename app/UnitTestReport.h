#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The authoring host of the electrical unit tester: after the load, each measurement card
// of the running guide (one with a stored test or a measurement group) gets its stored
// test (inverted for a "No" card) or its derived one, and all run as one batch, each
// undone after it.
class UnitTestReport {
 public:
  using Json = nlohmann::ordered_json;

  // [{card, step, question, source ("stored" or "derived"), verdict, log}], one per card
  // in guide order; `frame` advances the play by one frame.
  static Json Run(const std::function<void()>& frame);
  // One PASSED or FAILED line per card.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
