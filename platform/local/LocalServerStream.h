#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <httplib.h>

namespace Quorvanta::WebPlatform::Local {

// One accepted connection of the local server as the HTTP library's stream, with the
// server's limits kept: reads wait at most the read timeout and never past the deadline
// of the request's current phase (headers, then body); a request's header and body bytes
// are capped; a blocked read stops when the server stops. Writes are gathered and sent
// in one piece when the reply is complete (or before the stream waits for input, so an
// interim "100 Continue" goes out at once).
class LocalServerStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    std::size_t maxHeader = 0;
    std::size_t maxBody = 0;
    std::chrono::milliseconds headerTime{0};
    std::chrono::milliseconds readTimeout{0};
    std::chrono::milliseconds requestTime{0};
  };

  LocalServerStream(int fd, const Limits& limits, std::function<bool()> serving);

  // Waits up to `idle` for the next request's first byte; false when none comes.
  bool AwaitRequest(std::chrono::milliseconds idle);
  // A new request starts: its header phase and byte count begin.
  void BeginRequest();
  // The request's headers are read; its body phase begins.
  void HeadersDone();
  // Sends what was written; false when the peer does not take it in time.
  bool Flush();

  // Whether the connection must close after this reply (its body was left unread).
  bool closeAfterReply = false;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  // Waits for input until `deadline` (or the read timeout); false on time out or stop.
  bool WaitReadable(Clock::time_point deadline) const;
  bool Fill();

  int fd_;
  Limits limits_;
  std::function<bool()> serving_;
  std::string in_;
  std::size_t inPos_ = 0;
  std::string out_;
  bool inBody_ = false;
  std::size_t consumed_ = 0;
  Clock::time_point started_;
  Clock::time_point deadline_;
};

}  // namespace Quorvanta::WebPlatform::Local

#endif
