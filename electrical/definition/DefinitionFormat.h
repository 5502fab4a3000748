#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "electrical/definition/EMSInit.h"
#include "electrical/definition/SystemDefinition.h"

namespace Quorvanta::Electrical {

// The stored forms of the model's two documents (see docs/electrical-model.md):
// - "SystemDefinition": read with the object serializer (type names honoured, keys by
//   field name, missing keys keep the record's defaults, unknown keys ignored), written
//   with the field utility (declaration order, enums as numbers, no type names);
// - "EMSInitialization": the comma-separated action objects without the surrounding
//   `{"actions":[` and `]}`.
class DefinitionFormat {
 public:
  // The parsed definition, or null with the reason in `error`: a text that does not
  // parse, a root that is not a definition, or a definition the model refuses (see
  // Validate). A member that cannot be read is skipped and logged as a warning.
  static std::shared_ptr<SystemDefinition> ReadSystemDefinition(std::string_view text,
                                                                std::string* error = nullptr);
  static std::string WriteSystemDefinition(const SystemDefinition& definition);

  // Problems that make the model refuse a definition, each as a text (empty: none): a
  // timed transition from a state to itself whose limit is 0 or less would re-enter the
  // state without end, on a node or on the control board.
  static std::vector<std::string> Validate(const SystemDefinition& definition);

  // The actions of a stored initial-actions text ("" holds none), or none with the reason.
  static std::optional<EMSInit> ReadEMSInit(std::string_view stored, std::string* error = nullptr);
  static std::string WriteEMSInit(const EMSInit& init);

  // The framing the stored initial-actions text leaves out.
  static constexpr std::string_view kActionsOpening = "{\"actions\":[";
  static constexpr std::string_view kActionsClosing = "]}";
};

}  // namespace Quorvanta::Electrical
