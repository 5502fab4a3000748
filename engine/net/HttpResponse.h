#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace engine {

// The outcome of one transfer. Either an HTTP status arrived (status > 0, error
// empty), or the transfer failed in transport (status 0, error holds the text).
struct HttpResponse {
  long status = 0;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
  std::string error;

  bool hasTransportError() const { return !error.empty(); }
  bool isSuccess() const { return error.empty() && status >= 200 && status <= 299; }
  std::string text() const { return std::string(body.begin(), body.end()); }

  static HttpResponse TransportError(std::string text);
};

}  // namespace engine
