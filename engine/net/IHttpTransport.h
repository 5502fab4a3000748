#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpSettings.h"

namespace engine {

struct TransferProgress {
  float download = 0.0f;  // 0..1; 0 while the size is unknown
  float upload = 0.0f;    // 0..1
  std::uint64_t downloadedBytes = 0;
  std::uint64_t uploadedBytes = 0;
};

// What a transport reports from one poll about one transfer: its progress, and the
// response once it has ended.
struct TransportEvent {
  std::uint64_t id = 0;
  TransferProgress progress;
  std::optional<HttpResponse> completion;
};

// The seam between the HTTP client and the network. The client calls every method on
// the main thread; a transport never calls back on its own.
class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;

  // Begins a transfer. It must not end before the next Poll.
  virtual void Start(std::uint64_t id, const HttpRequest& request,
                     const HttpSettings& settings) = 0;
  // Ends a transfer at once; it is not reported again.
  virtual void Cancel(std::uint64_t id) = 0;
  // Advances the running transfers and reports them.
  virtual std::vector<TransportEvent> Poll() = 0;
  // Blocks up to `limit` until a transfer may have news (for real-time loops and tests).
  virtual void Wait(std::chrono::milliseconds limit) { (void)limit; }
};

}  // namespace engine
