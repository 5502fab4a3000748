#pragma once

#include <string>
#include <vector>

namespace Quorvanta {

// One scenario parameter of a learning resource: a named text value.
struct ScenarioParameterData {
  std::string id;
  std::string value;
  // Carried through; nothing reads it.
  std::string dataType;
};

// The parameters of a learning resource, as read from its "ScenarioParameters" document
// (a JSON array, read wrapped as {"scenarioParameters": <array>}).
class ScenarioParameterDataList {
 public:
  virtual ~ScenarioParameterDataList() = default;

  std::vector<ScenarioParameterData> scenarioParameters;

  // Reads a document's text (a JSON array of entries) into `list`; false, with the list
  // unchanged, when it is not such an array.
  static bool FromDocumentText(const std::string& text, ScenarioParameterDataList& list,
                               std::string* error = nullptr);
  // The value of the first entry whose id is exactly `key`, or "".
  std::string ValueOf(const std::string& key) const;
};

}  // namespace Quorvanta
