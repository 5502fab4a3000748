/*
 * Logs the exception being handled, so it must be called inside a catch block.
 */
#include "engine/core/Signal.h"

#include "engine/core/Log.h"

namespace engine::detail {

void ReportListenerException() {
  Log::Exception(std::current_exception());
}

}  // namespace engine::detail
