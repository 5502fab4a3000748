#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Quorvanta::WebPlatform {

// Text helpers for the records sent to the host page.
class StringHelper : public engine::Behaviour {
 public:
  // The text with whatever lies between the first `first` marker and the next `second`
  // marker after it replaced by `replacement`. An empty input gives ""; an input without
  // the first marker, or without a second marker after it, is returned unchanged.
  static std::string ReplaceBetween(std::string_view input, std::string_view first,
                                    std::string_view second, std::string_view replacement);
};

}  // namespace Quorvanta::WebPlatform
