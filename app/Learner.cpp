/*
 * Reads a learner file and plays its steps, giving a JSON entry for each step taken. Read() checks
 * the file and returns its steps list; Run() looks up each step's kind in LearnerSteps, lets it
 * act on the shared context and records the outcome; WriteText() prints the entries. A failed step
 * does not end the run: only the context's stopped() does, and the steps after it get no entry.
 */
#include "app/Learner.h"

#include <fstream>
#include <sstream>

#include "app/LearnerSteps.h"
#include "engine/serial/Json.h"

namespace Quorvanta::App {

namespace {

// Deepest nesting a learner file may have (copying and writing JSON recurse).
constexpr int kMaxDepth = 64;

Learner::Json Entry(const Learner::Json& kind, const Learner::Json& target, bool ok,
                    const std::string& result) {
  return {{"kind", kind}, {"target", target}, {"ok", ok}, {"result", result}};
}

// A string or number serves as its own target; other arguments give null, which WriteText() leaves
// out.
Learner::Json DefaultTarget(const Learner::Json& argument) {
  return argument.is_string() || argument.is_number() ? argument : Learner::Json();
}

}  // namespace

std::optional<Learner::Json> Learner::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the learner file '" + file.string() + "'";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Measured on the raw text before parsing, so a file with 65 nested levels is turned away before
  // a JSON value is built from it.
  if (engine::NestsDeeperThan(text.str(), kMaxDepth)) {
    error = "the learner file '" + file.string() + "' nests deeper than " +
            std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "the learner file '" + file.string() + "' is not JSON";
    return std::nullopt;
  }
  // The tests run left to right: the key is looked up only on an object, and only once contains()
  // has found it.
  if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
    error = "the learner file '" + file.string() + "' has no \"steps\" list";
    return std::nullopt;
  }
  return json["steps"];
}

Learner::Json Learner::Run(const Json& steps, LearnerContext& context) {
  Json entries = Json::array();
  for (const Json& step : steps) {
    if (context.stopped()) break;
    if (!step.is_object() || step.empty()) {
      entries.push_back(Entry(nullptr, nullptr, false, "a step is an object naming its kind"));
      continue;
    }
    // The first member names the kind: {"a": 3} gives the name a and the argument 3. The whole
    // step goes to run() as well, so further members can reach it.
    const std::string name = step.begin().key();
    const Json& argument = step.begin().value();
    const LearnerSteps::Kind* kind = LearnerSteps::Find(name);
    if (kind == nullptr) {
      entries.push_back(Entry(name, DefaultTarget(argument), false, "unknown step kind"));
      continue;
    }
    // Worked out before the pointer test, so that a step skipped in VR still names its target.
    const Json target = kind->target ? kind->target(argument) : DefaultTarget(argument);
    if (kind->pointer && context.vr) {
      entries.push_back(Entry(name, target, false, "skipped: no screen pointer in VR"));
      continue;
    }
    const LearnerOutcome outcome = kind->run(argument, step, context);
    entries.push_back(Entry(name, target, outcome.ok, outcome.result));
  }
  return entries;
}

void Learner::WriteText(const Json& entries, std::ostream& out) {
  if (!entries.is_array() || entries.empty()) return;
  out << "Learner:\n";
  for (const Json& entry : entries) {
    // On a const object operator[] needs the key to exist; Entry() writes all four keys, even when
    // their values are null.
    const Json& kind = entry["kind"];
    const Json& target = entry["target"];
    out << "  " << (kind.is_string() ? kind.get<std::string>() : std::string("(no kind)"));
    if (target.is_string()) {
      out << " " << target.get<std::string>();
    } else if (!target.is_null()) {
      out << " " << target.dump();
    }
    out << ": " << (entry.value("ok", false) ? "ok" : "failed") << ", " << entry.value("result", "")
        << "\n";
  }
}

}  // namespace Quorvanta::App
