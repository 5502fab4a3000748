#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace Quorvanta::Electrical {

class Locale;

// A stored reference to a model node: an index path and, where known, the node's GUID.
// It resolves on every read (GUID first, then the path), so it survives a rebuild; what
// it returns is valid until the next rebuild.
struct LocaleSelector {
  // Index path: the top-level position, then child positions.
  std::vector<int32_t> indices{0};
  // GUID text; empty when the reference has no GUID.
  std::string _guid;
  // The node type authoring pickers offer; not used while the program runs.
  std::string selectedLocaleType = "Locale";

  // The GUID parsed from _guid (the empty GUID for an empty or malformed text).
  engine::Guid guid() const;
  // Stores the 36-character lower-case form.
  void guid(const engine::Guid& value);
  // The node the model's controller finds for guid and indices, or null.
  std::shared_ptr<Locale> locale() const;
};

}  // namespace Quorvanta::Electrical
