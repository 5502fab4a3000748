/*
 * Renders a record for display: an EMS message "ready" becomes "[EMS] ready".
 */
#include "core/Log.h"

namespace Quorvanta {

std::string Log::FormattedText() const {
  return "[" + std::string(KeyName(type)) + "] " + text;
}

}  // namespace Quorvanta
