/*
 * Forwards a location name to one program-wide handler, which callers install by assigning through
 * the reference that handler() returns.
 */
#include "interaction/TeleportRequest.h"

namespace Quorvanta::InteractionSystem {

TeleportRequest::Handler& TeleportRequest::handler() {
  static Handler installed = nullptr;
  return installed;
}

bool TeleportRequest::To(const std::string& targetName) {
  const Handler handle = handler();
  return handle != nullptr && handle(targetName);
}

}  // namespace Quorvanta::InteractionSystem
