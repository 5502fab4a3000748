#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace Quorvanta::WebPlatform::Local {

// The local learning platform as a real HTTP server on 127.0.0.1, serving a
// LocalPlatformStore folder. Requests are handled on the server's own threads.
class LocalPlatformServer {
 public:
  // What one connection may cost the server. A client past a limit is cut off, so that
  // slow or huge clients cannot starve the others.
  struct Limits {
    // A request body, declared or chunked.
    std::size_t maxBody = 64u * 1024u * 1024u;
    // The request line and headers together.
    std::size_t maxHeader = 64u * 1024u;
    // From a request's first byte to the end of its headers.
    std::chrono::milliseconds headerTime{5000};
    // Silence while a request is read, and the time a reply may wait to be sent.
    std::chrono::milliseconds readTimeout{5000};
    // From a request's first byte to the end of its body.
    std::chrono::milliseconds requestTime{60000};
    // A kept-alive connection's wait for its next request.
    std::chrono::milliseconds idleTime{5000};
    // Connections served at once; 0: one thread for each of `maxConnections`.
    std::size_t threads = 0;
    // Connections open at once from one client address, and from all together; one past
    // a bound is closed as soon as it is taken, so that a client that floods the server
    // holds only its share of the threads. The program's own client opens a connection per
    // transfer under way, all from the loopback address.
    std::size_t maxConnectionsPerAddress = 32;
    std::size_t maxConnections = 128;
  };

  explicit LocalPlatformServer(std::filesystem::path storeFolder);
  LocalPlatformServer(std::filesystem::path storeFolder, const Limits& limits);
  ~LocalPlatformServer();
  LocalPlatformServer(const LocalPlatformServer&) = delete;
  LocalPlatformServer& operator=(const LocalPlatformServer&) = delete;

  // Whether this build carries the HTTP server.
  static bool available();

  // Binds 127.0.0.1 on `port` (0: a free port) and serves on a thread of its own; false,
  // with the reason, when it cannot.
  bool Start(int port, std::string* error = nullptr);
  // Ends serving; waits for the thread.
  void Stop();
  bool running() const;
  int port() const;
  // "http://127.0.0.1:<port>".
  std::string root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Quorvanta::WebPlatform::Local
