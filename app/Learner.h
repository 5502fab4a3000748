#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace Quorvanta::App {

class LearnerContext;

// A scripted learner: a file {"steps": [...]} whose steps run one after another through
// the kinds of LearnerSteps once a scenario has loaded.
class Learner {
 public:
  using Json = nlohmann::ordered_json;

  // The steps of a learner file; none, with the reason in `error`, when the file cannot
  // be read, is not JSON or has no "steps" list.
  static std::optional<Json> Read(const std::filesystem::path& file, std::string& error);
  // Runs the steps; one report entry {kind, target, ok, result} per step. A step that is
  // no object or names an unknown kind fails alone; in VR pointer steps are skipped.
  static Json Run(const Json& steps, LearnerContext& context);
  // The entries as text for people.
  static void WriteText(const Json& entries, std::ostream& out);
};

}  // namespace Quorvanta::App
