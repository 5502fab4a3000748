#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Quorvanta::WebPlatform::Local {

// The local learning platform as a real HTTP server on 127.0.0.1, serving a
// LocalPlatformStore folder. Requests are handled on the server's own threads.
class LocalPlatformServer {
 public:
  explicit LocalPlatformServer(std::filesystem::path storeFolder);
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
