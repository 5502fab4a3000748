#pragma once

#include <string>
#include <string_view>

#include "engine/core/Guid.h"

namespace Quorvanta::Electrical {

// The GUID texts of stored node references: read in the 36-character, 32-digit, braced
// and parenthesised forms; an empty or malformed text is the empty GUID, which matches
// nothing. Written in the 36-character lower-case form.
engine::Guid GuidFromText(std::string_view text);
std::string GuidToText(const engine::Guid& guid);
// The same text written into `text`, reusing its storage.
void WriteGuidText(const engine::Guid& guid, std::string& text);

}  // namespace Quorvanta::Electrical
