#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/net/IHttpTransport.h"

namespace engine {

// The real transport: one libcurl multi handle, driven from Poll without blocking.
// TLS verification is always on; only http and https URLs are accepted (file URLs too
// where the request allows them), and redirects may lead only to http and https. A
// header name or value with a control character fails the transfer before it starts.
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
