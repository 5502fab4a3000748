#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid GuidFromText(std::string_view text) {
  return engine::Guid::Parse(text).value_or(engine::Guid::Empty);
}

std::string GuidToText(const engine::Guid& guid) {
  return guid.ToString('D');
}

}  // namespace Quorvanta::Electrical
