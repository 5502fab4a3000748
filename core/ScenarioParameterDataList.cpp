/*
 * Reads scenario parameters from JSON text into a list and looks their values up by id. The text
 * is parsed once to check its shape and, if it passes, handed on inside a wrapper object to the
 * field reader, which fills the registered fields by name.
 */
#include "core/ScenarioParameterDataList.h"

#include <nlohmann/json.hpp>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/FieldJson.h"

namespace Quorvanta {

QV_REGISTER_TYPES(ScenarioParameterDataList) {
  engine::RegisterStruct<ScenarioParameterData>("ScenarioParameterData", kSystemModule, registry)
      .Field("id", &ScenarioParameterData::id)
      .Field("value", &ScenarioParameterData::value)
      .Field("dataType", &ScenarioParameterData::dataType);
  engine::RegisterClass<ScenarioParameterDataList>("ScenarioParameterDataList", kSystemModule,
                                                   registry)
      .Field("scenarioParameters", &ScenarioParameterDataList::scenarioParameters);
}

bool ScenarioParameterDataList::FromDocumentText(const std::string& text,
                                                 ScenarioParameterDataList& list,
                                                 std::string* error) {
  // The text must be one JSON array by itself, so that it cannot reach outside the key
  // it is wrapped into.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  // Parsing runs with exceptions off, so malformed text arrives here as a discarded value. A lone
  // object such as {"id":"a"} is rejected too.
  if (parsed.is_discarded() || !parsed.is_array()) {
    if (error) *error = "the scenario parameters are not a JSON array";
    return false;
  }
  // The array [] becomes {"scenarioParameters":[]}, which matches the field name registered above;
  // renaming one requires renaming the other.
  return engine::FieldJson::FromJsonOverwrite("{\"scenarioParameters\":" + text + "}", list, {},
                                              error);
}

std::string ScenarioParameterDataList::ValueOf(const std::string& key) const {
  for (const ScenarioParameterData& entry : scenarioParameters) {
    if (entry.id == key) return entry.value;
  }
  // An absent key and an entry with an empty value look the same to the caller.
  return {};
}

}  // namespace Quorvanta
