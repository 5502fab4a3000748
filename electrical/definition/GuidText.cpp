#include "electrical/definition/GuidText.h"

#include <cstddef>

namespace Quorvanta::Electrical {

engine::Guid GuidFromText(std::string_view text) {
  return engine::Guid::Parse(text).value_or(engine::Guid::Empty);
}

std::string GuidToText(const engine::Guid& guid) {
  std::string text;
  WriteGuidText(guid, text);
  return text;
}

void WriteGuidText(const engine::Guid& guid, std::string& text) {
  // The 'D' form of Guid::ToString, written in place: a build writes the text of every
  // node and wire end back into its definition.
  static constexpr char kDigits[] = "0123456789abcdef";
  text.assign(36, '-');
  size_t at = 0;
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;
    text[at++] = kDigits[guid.bytes()[i] >> 4];
    text[at++] = kDigits[guid.bytes()[i] & 15];
  }
}

}  // namespace Quorvanta::Electrical
