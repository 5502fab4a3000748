#pragma once

#include <string>

#include "core/Keys.h"

namespace Quorvanta {

// One record of the development logger: the message without prefix, its channel and the
// seconds since the application started.
struct Log {
  std::string text;
  Keys type = Keys::None;
  float time = 0.0f;

  // "[<key>] <text>".
  std::string FormattedText() const;
};

}  // namespace Quorvanta
