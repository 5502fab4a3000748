#pragma once

#include <chrono>
#include <string>

namespace engine {

// Limits every transfer runs under. TLS peer and host verification are always on;
// no setting turns them off.
struct HttpSettings {
  // Time allowed to establish the connection (TCP and TLS).
  std::chrono::milliseconds connectTimeout{15000};
  // A transfer that moves no byte in either direction for this long fails.
  std::chrono::milliseconds stallTimeout{30000};
  // Redirects followed before the transfer fails.
  int maxRedirects = 10;
  // A PEM file of certificate authorities trusted in place of the default bundle (for a
  // test CA); empty keeps the system's.
  std::string caFile;
};

}  // namespace engine
