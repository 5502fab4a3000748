/*
 * Turns the two stored documents into model records and back. Reading a definition runs in two
 * stages: the serializer builds the object, then Validate decides whether it may be used, so a
 * caller receives either an accepted definition or null. Initial actions take a shorter path,
 * where the framing is added before parsing and cut off after writing. Each read and write first
 * calls EnsureElectricalTypes.
 */
#include "electrical/definition/DefinitionFormat.h"

#include <string>

#include "electrical/ElectricalTypes.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldJson.h"
#include "engine/serial/ObjectSerializer.h"

namespace Quorvanta::Electrical {

namespace {

std::string DescribeError(const engine::SerialError& e) {
  return e.path.empty() ? e.message : e.path + ": " + e.message;
}

// Example: "normal" to "normal", "timed", limit 0 is true; with a limit of 0.5 it is false,
// because time must pass before the state is entered again.
bool IsTimedSelfLoop(std::string_view from, std::string_view to, std::string_view condition,
                     float limit) {
  return condition == "timed" && from == to && limit <= 0.0f;
}

}  // namespace

std::shared_ptr<SystemDefinition> DefinitionFormat::ReadSystemDefinition(std::string_view text,
                                                                         std::string* error) {
  EnsureElectricalTypes();
  auto settings = std::make_shared<engine::SerializerSettings>();
  settings->typeNameHandling = engine::TypeNameHandling::Objects;
  const engine::ObjectSerializer serializer(settings);
  engine::JsonReadResult<std::shared_ptr<SystemDefinition>> result =
      serializer.Deserialize<std::shared_ptr<SystemDefinition>>(text);
  // A parse can succeed and still yield a null pointer. The error list may then be empty, which is
  // why a fixed text stands in for its first entry.
  if (!result.ok() || !*result.value) {
    if (error) {
      *error = result.errors.empty() ? std::string("the document holds no system definition")
                                     : DescribeError(result.errors.front());
    }
    return nullptr;
  }
  // A value exists from here on, so the remaining errors concern skipped members and do not stop
  // the load.
  for (const auto& skipped : result.errors)
    engine::Log::Warning("System definition: skipped " + DescribeError(skipped));

  std::shared_ptr<SystemDefinition> definition = *result.value;
  const std::vector<std::string> problems = Validate(*definition);
  if (!problems.empty()) {
    // Every problem is logged, but `error` receives only the first.
    for (const auto& problem : problems)
      engine::Log::Error("System definition refused: " + problem);
    if (error) *error = problems.front();
    return nullptr;
  }
  return definition;
}

std::string DefinitionFormat::WriteSystemDefinition(const SystemDefinition& definition) {
  EnsureElectricalTypes();
  return engine::FieldJson::ToJson(definition);
}

std::vector<std::string> DefinitionFormat::Validate(const SystemDefinition& definition) {
  std::vector<std::string> problems;
  // Shared by both node lists; ParametricLocaleDatum pointers convert to the base type. Null
  // entries are allowed in a document and pass without a problem.
  auto checkNode = [&](const LocaleDatum* node) {
    if (node == nullptr) return;
    for (const auto& t : node->stateTransitions) {
      if (IsTimedSelfLoop(t.frm, t.to, t.condition, t.metric)) {
        problems.push_back("locale '" + node->name + "' has a timed transition from " + t.frm +
                           " to itself with the limit " + engine::Log::Format("{0}", t.metric) +
                           ", which would re-enter the state without end");
      }
    }
  };
  for (const auto& node : definition.locales)
    checkNode(node.get());
  for (const auto& node : definition.parametricLocales)
    checkNode(node.get());
  if (definition.controller) {
    for (const auto& state : definition.controller->states) {
      for (const auto& t : state.transitions) {
        // The same rule as IsTimedSelfLoop, but the board stores its condition as an enum and the
        // source state is the one that owns the transition.
        if (t.condition == ControllerThresholdConditionType::timed && t.toState == state.name &&
            t.timeLimit <= 0.0f) {
          problems.push_back("control board state '" + state.name +
                             "' has a timed transition to itself with the limit " +
                             engine::Log::Format("{0}", t.timeLimit) +
                             ", which would re-enter the state without end");
        }
      }
    }
  }
  return problems;
}

std::optional<EMSInit> DefinitionFormat::ReadEMSInit(std::string_view stored, std::string* error) {
  EnsureElectricalTypes();
  std::string wrapped;
  wrapped.reserve(kActionsOpening.size() + stored.size() + kActionsClosing.size());
  // An empty `stored` becomes {"actions":[]}, which parses to no actions.
  wrapped.append(kActionsOpening).append(stored).append(kActionsClosing);
  return engine::FieldJson::FromJson<EMSInit>(wrapped, {}, error);
}

std::string DefinitionFormat::WriteEMSInit(const EMSInit& init) {
  EnsureElectricalTypes();
  const std::string text = engine::FieldJson::ToJson(init);
  const size_t framing = kActionsOpening.size() + kActionsClosing.size();
  // Guards the subtraction below from wrapping around. The cut relies on ToJson writing exactly
  // the two framing texts without extra spaces: for no actions the text is 14 characters, 12
  // opening and 2 closing, leaving an empty result.
  if (text.size() < framing) return {};
  return text.substr(kActionsOpening.size(), text.size() - framing);
}

}  // namespace Quorvanta::Electrical
