#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpSettings.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/IHttpTransport.h"

namespace engine {

// Runs HTTP transfers without blocking. `Send` starts a transfer; `Poll`, called once
// per frame by the frame loop, advances every transfer and calls the completion
// callbacks of those that ended, on the calling (main) thread. A callback therefore
// never runs inside `Send`, and a transfer sent from a callback ends in a later poll.
class HttpClient {
 public:
  // Without a transport the client uses the real one (libcurl).
  explicit HttpClient(std::unique_ptr<IHttpTransport> transport = nullptr,
                      HttpSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpTransferPtr Send(HttpRequest request, HttpTransfer::Completion onComplete = {});
  // Completions are delivered in the order the transfers were sent.
  void Poll();
  // Lockstep delivery: every poll first waits, up to `limit`, until all running
  // transfers have ended, so that each reply is delivered in the first poll after its
  // request was sent, whatever the network's timing (deterministic runs on a local
  // platform). Zero (the default) delivers what has arrived and never waits.
  void lockstep(std::chrono::milliseconds limit) { lockstep_ = limit; }
  std::chrono::milliseconds lockstep() const { return lockstep_; }
  // Blocks up to `limit` for network activity; for real-time loops and tests.
  void Wait(std::chrono::milliseconds limit);

  std::size_t activeCount() const { return active_.size(); }

  const HttpSettings& settings() const { return settings_; }
  void settings(const HttpSettings& value) { settings_ = value; }

  IHttpTransport& transport() { return *transport_; }
  // Replaces the transport; running transfers are aborted first.
  void SetTransport(std::unique_ptr<IHttpTransport> transport);
  // Aborts every running transfer.
  void AbortAll();
  // Aborts the running transfers sent before the last Engine::Reset.
  void AbortTransfersOfEarlierWorlds();

  // The process-wide client, polled by the frame loop in its delivery stage (it hooks
  // itself in on first use). An Engine::Reset aborts its running transfers.
  static HttpClient& Main();

 private:
  friend class HttpTransfer;
  void Abort(HttpTransfer& transfer);
  // Polls the transport until every running transfer has ended or the lockstep limit
  // passes; the events gathered.
  std::vector<TransportEvent> Settle();

  std::unique_ptr<IHttpTransport> transport_;
  HttpSettings settings_;
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::uint64_t, HttpTransferPtr> active_;
  std::chrono::milliseconds lockstep_{0};
};

}  // namespace engine
