/*
 * Turns the gathered JSON report into indented text lines, one writer per topic, run in a fixed
 * order by WriteText. The writers keep no state: each takes the whole report, picks out its own
 * parts and appends to the stream. Faults works on the input side instead, reading initialization
 * documents and building the array shape that WriteFaults prints. Optional parts are read with a
 * default, so an absent one becomes a fallback phrase such as "none set" or "not scored".
 */
#include "app/ReportOutcome.h"

#include <cmath>
#include <cstdio>

#include "electrical/ElectricalEnums.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/Locale.h"
#include "platform/ResourceData.h"

namespace Quorvanta::App {

namespace {

using Json = ReportOutcome::Json;

// A missing key, a value that is not a string and a parent that is not an object all give "", so
// callers can print the result without testing it first.
std::string Text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// "score 1, 100% complete" from an object with score and percent_complete.
std::string Score(const Json& scored) {
  // An absent score stays null and prints as "score null"; an absent percentage drops its clause
  // altogether.
  const Json score = scored.value("score", Json());
  const Json complete = scored.value("percent_complete", Json());
  std::string line = "score " + ReportOutcome::Number(score);
  if (complete.is_number()) {
    // The report holds completion as a fraction, so 0.456 becomes "45.6% complete".
    line += ", " + ReportOutcome::MeterNumber(complete.get<double>() * 100.0) + "% complete";
  }
  return line;
}

void WriteScore(const Json& report, std::ostream& out) {
  // The attempt the host page keeps is what the learner is scored by; an assessment or a
  // guide shows its own score when no attempt was kept.
  const Json attempt = report.value("attempt", Json());
  const Json assessment = report.value("assessment", Json());
  const Json guide = report.value("guide", Json());
  // Testing for an object, not just for the key, lets a part that is present but null fall through
  // to the next source.
  if (attempt.is_object()) {
    out << "  Result: " << Score(attempt) << "\n";
  } else if (assessment.is_object()) {
    out << "  Result: " << Score(assessment) << " (assessment)\n";
  } else if (guide.is_object()) {
    out << "  Result: " << Score(guide) << " (guide)\n";
  } else {
    out << "  Result: not scored\n";
  }
}

void WriteFaults(const Json& report, std::ostream& out) {
  const Json faults = report.value("faults", Json::array());
  if (faults.empty()) {
    out << "  Fault: none set\n";
    return;
  }
  for (const Json& fault : faults) {
    out << "  Fault: " << Text(fault, "name");
    std::string parts;
    // Each component must be a string, because get throws on any other type; Faults writes only
    // strings here.
    for (const Json& component : fault.value("components", Json::array())) {
      if (!parts.empty()) parts += ", ";
      parts += component.get<std::string>();
    }
    if (!parts.empty()) out << " (" << parts << " faulted)";
    out << "\n";
  }
}

// Sorts the steps into two lists: reads go to the measured line, waits go nowhere, and every other
// kind is listed under "Did". A step without an "ok" field counts as failed.
void WriteLearner(const Json& report, std::ostream& out) {
  const Json learner = report.value("learner", Json::array());
  std::vector<std::string> did;
  std::vector<std::string> measured;
  for (const Json& entry : learner) {
    const std::string kind = Text(entry, "kind");
    const Json target = entry.value("target", Json());
    std::string line = kind;
    if (target.is_string()) line += " " + target.get<std::string>();
    line += ": " + Text(entry, "result");
    if (!entry.value("ok", false)) line += " (failed)";
    if (kind == "read") {
      const std::string result = Text(entry, "result");
      // A read with target "M1", result "41.6" and ok false gives "M1 41.6 (failed)"; without a
      // target the word "reading" stands in.
      measured.push_back((target.is_string() ? target.get<std::string>() : std::string("reading")) +
                         (result.empty() ? "" : " " + result) +
                         (entry.value("ok", false) ? "" : " (failed)"));
    } else if (kind != "wait") {
      did.push_back(line);
    }
  }
  // Waits were put in neither list, so a play made only of waits also reports no steps.
  if (did.empty() && measured.empty()) {
    out << "  Learner: no steps\n";
    return;
  }
  out << "  Did:\n";
  for (const std::string& line : did)
    out << "    " << line << "\n";
  out << "  Measured:";
  if (measured.empty()) out << " nothing";
  for (size_t i = 0; i < measured.size(); ++i)
    out << (i == 0 ? " " : "; ") << measured[i];
  out << "\n";
}

// Guide cards are only counted, on a line of their own, while answers to dialogs and then
// notifications are joined into one list.
void WriteAnswers(const Json& report, std::ostream& out) {
  std::vector<std::string> answered;
  const Json guide = report.value("guide", Json());
  if (guide.is_object()) {
    int right = 0;
    int wrong = 0;
    int open = 0;
    for (const Json& card : guide.value("cards", Json::array())) {
      // A card's status has three states: true is right, false is wrong, and null or absent means
      // unanswered.
      const Json status = card.value("status", Json());
      if (status.is_boolean()) {
        (status.get<bool>() ? right : wrong) += 1;
      } else {
        ++open;
      }
    }
    out << "  Guide \"" << Text(guide, "window") << "\": " << right << " right, " << wrong
        << " wrong, " << open << " unanswered" << (guide.value("ended", false) ? ", ended" : "")
        << "\n";
  }
  for (const Json& dialog : report.value("dialogs", Json::array())) {
    const Json answer = dialog.value("answer", Json());
    if (answer.is_string())
      answered.push_back("\"" + Text(dialog, "title") + "\" -> " + answer.get<std::string>());
  }
  const Json ui = report.value("ui", Json::object());
  for (const Json& shown : ui.value("notifications", Json::array())) {
    const Json answer = shown.value("answer", Json());
    if (answer.is_string())
      answered.push_back("\"" + Text(shown, "title") + "\" -> " + answer.get<std::string>());
  }
  out << "  Dialogs answered:";
  if (answered.empty()) out << " none";
  for (size_t i = 0; i < answered.size(); ++i)
    out << (i == 0 ? " " : "; ") << answered[i];
  out << "\n";
}

// Goes from the earliest possible stop to the latest and returns at the first that applies, so
// details of the end, the bot and the attempts appear only when the learner's part was reached. An
// interruption is printed first because it can go with any of these endings.
void WriteEnd(const Json& report, std::ostream& out) {
  out << "  Ended: ";
  if (report.contains("interrupted"))
    out << "interrupted by " << Text(report, "interrupted") << "; ";
  // An absent flag counts as an unfinished load.
  if (!report.value("finished_loading", false)) {
    out << "the load did not finish (" << report.value("frames", 0) << " frames)";
    if (report.contains("stopped_at"))
      out << ", stopped at the alert \"" << Text(report["stopped_at"], "title") << "\"";
    out << "\n";
    return;
  }
  // An alert that came before the learner ends the line here; any other is held back and mentioned
  // last.
  const Json stopped = report.value("stopped_at", Json());
  if (stopped.is_object() && stopped.value("before_learner", false)) {
    out << "stopped at the alert \"" << Text(stopped, "title") << "\" before the learner began\n";
    return;
  }
  const Json end = report.value("end", Json());
  if (end.is_object()) {
    out << (end.value("left", false) ? "left the scenario with Home"
                                     : "stayed in the scenario (Home was cancelled)");
  } else {
    out << "the play stopped after the load";
  }
  const Json bot = report.value("bot", Json());
  if (bot.is_object())
    out << "; the bot ran (" << Text(bot, "mode") << ", exit code " << bot.value("exit_code", 0)
        << ")";
  int updates = 0;
  bool submitted = false;
  for (const Json& call : report.value("attempts", Json::array())) {
    const std::string script = call.is_string() ? call.get<std::string>() : std::string();
    // An update must start the script, while a submission may stand anywhere in it, so one script
    // can count as both. Entries that are not strings become "" and match neither.
    if (script.rfind("UpdateAttempt", 0) == 0) ++updates;
    if (script.find("SubmitAttempt") != std::string::npos) submitted = true;
  }
  if (updates > 0 || submitted) {
    out << "; " << updates << " attempt update" << (updates == 1 ? "" : "s") << " sent"
        << (submitted ? ", then submitted" : "");
  }
  if (stopped.is_object()) out << "; the alert \"" << Text(stopped, "title") << "\" showed";
  out << "\n";
}

}  // namespace

Json ReportOutcome::Faults(
    const std::vector<std::shared_ptr<WebPlatform::ResourceData>>& documents) {
  Json faults = Json::array();
  // The controller is used only to turn locale references into names, so it may be null.
  const Electrical::SystemController* controller = Electrical::SystemController::Instance();
  for (const auto& document : documents) {
    if (!document || document->resource_type != "EMSInitialization" || !document->jsonDataReceived)
      continue;
    const std::optional<EMSInit> init =
        Electrical::DefinitionFormat::ReadEMSInit(document->json_text);
    // A document that cannot be parsed is passed over and the others are still read.
    if (!init) continue;
    Json components = Json::array();
    for (const Electrical::EMSInitAction& action : init->actions) {
      if (action.type != static_cast<int32_t>(Electrical::EMSInitActionType::setState) ||
          action.state != static_cast<int32_t>(Electrical::StateName::faulted))
        continue;
      std::shared_ptr<Electrical::Locale> node;
      if (controller != nullptr) node = controller->GetLocale(action.locale1, action.Locale1Guid());
      // An unresolved component keeps its place under a placeholder, so its fault is still
      // reported.
      components.push_back(node ? node->name : std::string("(no such component)"));
    }
    // Documents that fault nothing add no entry; WriteFaults relies on this, as an empty array is
    // what prints "none set".
    if (components.empty()) continue;
    faults.push_back(
        {{"document", document->id}, {"name", document->name}, {"components", components}});
  }
  return faults;
}

std::string ReportOutcome::MeterNumber(double value) {
  // Infinities, NaN and zero must leave before the logarithm, whose result could not be converted
  // to an int for them.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
  if (value == 0.0) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // 41.5999 has magnitude 1, so one decimal and "41.6"; 1234 would get -1, is raised to 0 and
  // keeps all its whole digits; 0.01234 would get 4, is held to 3 and reads "0.012".
  int decimals = 2 - magnitude;
  if (decimals < 0) decimals = 0;
  if (decimals > 3) decimals = 3;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // Without a decimal point the zeros are part of the number: stripping "100" would leave "1".
  if (shown.find('.') != std::string::npos) {
    while (shown.back() == '0')
      shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
  }
  // A small negative value can round away: -0.0001 prints as "-0.000" and is stripped to "-0".
  if (shown == "-0") shown = "0";
  return shown;
}

// Dumped strings keep their quotes, and null prints as the word null.
std::string ReportOutcome::Number(const Json& value) {
  if (value.is_number()) return MeterNumber(value.get<double>());
  return value.dump();
}

void ReportOutcome::WriteText(const Json& report, std::ostream& out) {
  const Json lr = report.value("learning_resource", Json::object());
  const Json scene = report.value("scene", Json::object());
  out << "Outcome:\n";
  // An empty or absent level mode reads "no mode".
  out << "  Scenario: " << Text(scene, "name") << " (" << Text(scene, "id") << "), \""
      << Text(lr, "name") << "\" (" << Text(lr, "id") << "), "
      << (Text(lr, "level_mode").empty() ? std::string("no") : Text(lr, "level_mode")) << " mode\n";
  WriteScore(report, out);
  WriteFaults(report, out);
  WriteLearner(report, out);
  WriteAnswers(report, out);
  WriteEnd(report, out);
}

}  // namespace Quorvanta::App
