#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::App {

// The head of the text report, for an instructor: the scenario and level mode, the score,
// the fault the scenario starts with, what the learner did and measured, the dialogs
// answered and how the play ended. It reads the gathered report, so both report forms
// agree.
class ReportOutcome {
 public:
  using Json = nlohmann::ordered_json;

  // The faults the scenario's initial-actions documents set: one entry {document, name,
  // components} per document that puts a component into its faulted state.
  static Json Faults(const std::vector<std::shared_ptr<WebPlatform::ResourceData>>& documents);
  // "Outcome:" lines.
  static void WriteText(const Json& report, std::ostream& out);
  // A measured value as a meter shows it: three significant digits (no more than three
  // decimals), trailing zeros dropped, so 0.5000001 reads "0.5" and 41.5999 "41.6".
  static std::string MeterNumber(double value);
  // A report value: numbers through MeterNumber, anything else as JSON.
  static std::string Number(const Json& value);
};

}  // namespace Quorvanta::App
