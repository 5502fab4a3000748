#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/net/IHttpTransport.h"

namespace engine {

// The real transport: one libcurl multi handle, driven from Poll without blocking.
// TLS verification is always on; only http, https and file URLs are accepted, and
// redirects may lead only to http and https.
class CurlTransport final : public IHttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(std::uint64_t id, const HttpRequest& request, const HttpSettings& settings) override;
  void Cancel(std::uint64_t id) override;
  std::vector<TransportEvent> Poll() override;
  void Wait(std::chrono::milliseconds limit) override;

 private:
  struct Transfer;
  void* multi_;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  // Transfers that failed while being set up; reported on the next poll.
  std::map<std::uint64_t, HttpResponse> failedAtStart_;
};

}  // namespace engine
