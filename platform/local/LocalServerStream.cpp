/*
 * Carries one connection's bytes between a socket and the HTTP library through two buffers, one
 * for input and one for output. Reads are served from the input buffer, and an empty one is
 * refilled by a single receive after pending output has been flushed and the socket polled.
 * BeginRequest must run before each request's headers are read and HeadersDone before its body,
 * since they select the byte cap and deadline that reads obey. Writes only collect until the
 * buffer is large, so Flush has to follow the last write of a reply.
 */
#include "platform/local/LocalServerStream.h"

#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quorvanta::WebPlatform::Local {

namespace {
using Clock = LocalServerStream::Clock;

// Waits in short slices so that a stopping server is noticed soon.
constexpr std::chrono::milliseconds kSlice{50};
constexpr std::size_t kReadChunk = 16 * 1024;
// A reply larger than this goes out in pieces of this size.
constexpr std::size_t kWriteChunk = 256 * 1024;

// True also covers a hang-up or socket error, which poll reports as ready; the recv or send that
// follows finds out which. An empty `serving` means there is no stop check.
bool PollFor(int fd, short events, Clock::time_point deadline,
             const std::function<bool()>& serving) {
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline || (serving && !serving())) return false;
    const auto wait = std::min<Clock::duration>(deadline - now, kSlice);
    pollfd entry{fd, events, 0};
    // The cast truncates, so 0.4 ms left would become a timeout of 0 and the loop would spin until
    // the deadline; it waits 1 ms instead.
    const int timeout = std::max<int>(
        1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    const int ready = ::poll(&entry, 1, timeout);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

void Address(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
    port = ntohs(v6->sin6_port);
  }
  // For another address family the text is still empty here, so `ip` is cleared while `port` keeps
  // the caller's value.
  ip = text;
}
}  // namespace

LocalServerStream::LocalServerStream(int fd, const Limits& limits, std::function<bool()> serving)
    : fd_(fd), limits_(limits), serving_(std::move(serving)) {
  BeginRequest();
}

bool LocalServerStream::AwaitRequest(std::chrono::milliseconds idle) {
  // Bytes of a following request may have arrived with the previous one; polling the socket would
  // miss them.
  if (inPos_ < in_.size()) return true;
  if (!Flush()) return false;
  return PollFor(fd_, POLLIN, Clock::now() + idle, serving_);
}

// Leaves the input buffer alone, because it may already hold the start of this request.
void LocalServerStream::BeginRequest() {
  started_ = Clock::now();
  deadline_ = started_ + limits_.headerTime;
  inBody_ = false;
  consumed_ = 0;
  closeAfterReply = false;
}

void LocalServerStream::HeadersDone() {
  inBody_ = true;
  consumed_ = 0;
  // Counted from the request's start, not from now, so time spent on headers reduces what is left
  // for the body.
  deadline_ = started_ + limits_.requestTime;
}

bool LocalServerStream::WaitReadable(Clock::time_point deadline) const {
  return PollFor(fd_, POLLIN, std::min(deadline, Clock::now() + limits_.readTimeout), serving_);
}

bool LocalServerStream::Fill() {
  // Output waiting for an answer goes out before the stream waits for input.
  if (!Flush()) return false;
  if (!WaitReadable(deadline_)) return false;
  // Overwrites the buffer, so Fill may run only once all earlier input is consumed.
  in_.resize(kReadChunk);
  for (;;) {
    const ssize_t n = ::recv(fd_, in_.data(), in_.size(), 0);
    if (n > 0) {
      in_.resize(static_cast<std::size_t>(n));
      inPos_ = 0;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // Reached on end of stream as well as on error; dropping the resized buffer keeps its filler
    // bytes from being read as input.
    in_.clear();
    inPos_ = 0;
    return false;
  }
}

bool LocalServerStream::is_readable() const {
  return inPos_ < in_.size() || WaitReadable(deadline_);
}

bool LocalServerStream::is_writable() const {
  return PollFor(fd_, POLLOUT, Clock::now() + limits_.readTimeout, serving_);
}

ssize_t LocalServerStream::read(char* ptr, size_t size) {
  const std::size_t cap = inBody_ ? limits_.maxBody : limits_.maxHeader;
  if (consumed_ >= cap) return -1;
  if (inPos_ >= in_.size() && !Fill()) return -1;
  // With a cap of 120, 100 bytes consumed, 50 buffered and 64 asked for, this gives 20; the next
  // read then returns -1.
  const std::size_t n = std::min({size, in_.size() - inPos_, cap - consumed_});
  std::memcpy(ptr, in_.data() + inPos_, n);
  inPos_ += n;
  consumed_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t LocalServerStream::write(const char* ptr, size_t size) {
  out_.append(ptr, size);
  // Success may only mean the bytes were buffered; a send failure then shows up in a later Flush.
  if (out_.size() >= kWriteChunk && !Flush()) return -1;
  return static_cast<ssize_t>(size);
}

bool LocalServerStream::Flush() {
  std::size_t sent = 0;
  while (sent < out_.size()) {
    const ssize_t n = ::send(fd_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full socket buffer is waited on for up to the read timeout, afresh each time; the request
    // deadline does not apply.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && is_writable()) continue;
    out_.clear();
    return false;
  }
  out_.clear();
  return true;
}

void LocalServerStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    Address(address, ip, port);
}

void LocalServerStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    Address(address, ip, port);
}

}  // namespace Quorvanta::WebPlatform::Local

#endif
