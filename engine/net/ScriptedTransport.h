#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/IHttpTransport.h"

namespace engine {

// A scripted answer for the test transport.
struct ScriptedResponse {
  long status = 200;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
  // Non-empty: the transfer fails in transport with this text (no status, no body).
  std::string transportError;
  // Progress reported on successive polls; the transfer ends on the poll after the
  // last step (on the first poll when there are none).
  std::vector<TransferProgress> steps;

  static ScriptedResponse Text(long status, std::string_view body, HttpHeaders headers = {});
  static ScriptedResponse Bytes(long status, std::vector<std::uint8_t> body);
  static ScriptedResponse Error(std::string transportError);
  // Adds one step per download fraction.
  ScriptedResponse& WithDownloadSteps(std::initializer_list<float> fractions);
  ScriptedResponse& WithUploadSteps(std::initializer_list<float> fractions);
};

// A transport for tests: answers by method and URL from a script and records every
// request it was given. Queued answers are used once each, in order; when none is
// queued the standing answer for that method and URL serves; without either the
// transfer fails with the transport error "No scripted response for <METHOD> <url>".
class ScriptedTransport final : public IHttpTransport {
 public:
  void Queue(HttpMethod method, std::string url, ScriptedResponse response);
  void Always(HttpMethod method, std::string url, ScriptedResponse response);

  // Every request started, in order.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  std::size_t CountRequests(HttpMethod method, std::string_view url) const;
  // The last request to that method and URL, or null.
  const HttpRequest* LastRequest(HttpMethod method, std::string_view url) const;
  std::size_t inFlight() const { return running_.size(); }
  std::size_t cancelledCount() const { return cancelled_; }

  void Start(std::uint64_t id, const HttpRequest& request, const HttpSettings& settings) override;
  void Cancel(std::uint64_t id) override;
  std::vector<TransportEvent> Poll() override;

 private:
  using Key = std::pair<HttpMethod, std::string>;
  struct Running {
    ScriptedResponse response;
    std::size_t step = 0;
    TransferProgress progress;
  };
  std::map<Key, std::deque<ScriptedResponse>> queued_;
  std::map<Key, ScriptedResponse> standing_;
  std::map<std::uint64_t, Running> running_;
  std::vector<HttpRequest> requests_;
  std::size_t cancelled_ = 0;
};

}  // namespace engine
