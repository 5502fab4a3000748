/*
 * Carries HTTP transfers from sending to their completion callback. Send files a transfer in
 * active_ under a fresh id and starts it on the transport; Poll matches the transport's events
 * back to transfers by that id, retires those that ended and only then runs their callbacks. The
 * map holds a share of each running transfer, so a caller may drop its own pointer and still be
 * called back. Aborting leaves both the transport and the map without a callback.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"

namespace engine {

// Here and in SetTransport a null argument is replaced, so transport_ can be dereferenced without
// a check.
HttpClient::HttpClient(std::unique_ptr<IHttpTransport> transport, HttpSettings settings)
    : transport_(transport ? std::move(transport) : std::make_unique<CurlTransport>()),
      settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
  // Callers may hold transfers longer than the client lives; aborting marks them done and clears
  // their pointer back to it.
  AbortAll();
}

HttpTransferPtr HttpClient::Send(HttpRequest request, HttpTransfer::Completion onComplete) {
  const std::uint64_t id = nextId_++;
  HttpTransferPtr transfer(new HttpTransfer(this, id, std::move(request), std::move(onComplete)));
  transfer->generation_ = Engine::generation();
  active_.emplace(id, transfer);
  // The request parameter was moved from above, so the transport is given the transfer's own copy.
  transport_->Start(id, transfer->request_, settings_);
  return transfer;
}

std::vector<TransportEvent> HttpClient::Settle() {
  std::vector<TransportEvent> events;
  // Kept across rounds, because a completion is reported once and active_ does not shrink until
  // Poll handles the events.
  std::unordered_set<std::uint64_t> ended;
  const auto deadline = std::chrono::steady_clock::now() + lockstep_;
  for (;;) {
    for (TransportEvent& event : transport_->Poll()) {
      if (event.completion) ended.insert(event.id);
      events.push_back(std::move(event));
    }
    const bool allEnded = std::all_of(active_.begin(), active_.end(), [&ended](const auto& entry) {
      return ended.count(entry.first) != 0;
    });
    const auto now = std::chrono::steady_clock::now();
    if (allEnded || now >= deadline) return events;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // Waits in slices of at most 10 ms: with 200 ms left it waits up to 10 and polls again, with 4
    // ms left it waits up to 4.
    transport_->Wait(std::min(left, std::chrono::milliseconds(10)));
  }
}

void HttpClient::Poll() {
  std::vector<TransportEvent> events =
      lockstep_.count() > 0 && !active_.empty() ? Settle() : transport_->Poll();
  std::vector<HttpTransferPtr> finished;
  for (auto& event : events) {
    auto it = active_.find(event.id);
    if (it == active_.end()) continue;
    HttpTransferPtr transfer = it->second;
    transfer->progress_ = event.progress;
    if (!event.completion) continue;
    transfer->response_ = std::move(*event.completion);
    // Any HTTP status counts as complete here, even a 404; after a transport error the last
    // reported progress stays.
    if (!transfer->response_.hasTransportError()) {
      transfer->progress_.download = 1.0f;
      transfer->progress_.upload = 1.0f;
    }
    active_.erase(it);
    finished.push_back(std::move(transfer));
  }
  // Ids rise with each Send, so sorting by id restores the sending order whatever order the
  // transfers ended in.
  std::sort(finished.begin(), finished.end(),
            [](const HttpTransferPtr& a, const HttpTransferPtr& b) { return a->id() < b->id(); });
  // Every transfer of this poll reads as done before the first callback runs.
  for (auto& transfer : finished)
    transfer->done_ = true;
  HttpTransfer::DecodeImagesAhead(finished);
  for (auto& transfer : finished) {
    // Moving the callback out releases what it captured after this round, even a pointer to the
    // transfer itself, which would otherwise keep the transfer alive.
    HttpTransfer::Completion callback = std::move(transfer->onComplete_);
    transfer->onComplete_ = nullptr;
    transfer->client_ = nullptr;
    if (!callback) continue;
    // An exception is logged and goes no further, so the remaining transfers still get their
    // callbacks.
    try {
      callback(*transfer);
    } catch (const std::exception& e) {
      Log::ErrorFormat("HTTP completion callback for {0} failed: {1}", transfer->url(), e.what());
    } catch (...) {
      Log::ErrorFormat("HTTP completion callback for {0} failed", transfer->url());
    }
  }
}

void HttpClient::Wait(std::chrono::milliseconds limit) {
  transport_->Wait(limit);
}

void HttpClient::Abort(HttpTransfer& transfer) {
  transport_->Cancel(transfer.id());
  transfer.client_ = nullptr;
  active_.erase(transfer.id());
}

void HttpClient::AbortAll() {
  // Iterates over a copy, because each Abort erases its entry from active_.
  auto running = active_;
  for (auto& [id, transfer] : running)
    transfer->Abort();
  active_.clear();
}

void HttpClient::AbortTransfersOfEarlierWorlds() {
  const std::uint64_t current = Engine::generation();
  // Collected first, since aborting inside the loop would erase from the map being walked.
  std::vector<HttpTransferPtr> stale;
  for (auto& [id, transfer] : active_) {
    if (transfer->generation_ != current) stale.push_back(transfer);
  }
  for (auto& transfer : stale)
    transfer->Abort();
}

void HttpClient::SetTransport(std::unique_ptr<IHttpTransport> transport) {
  // Must come before the swap: Abort cancels through transport_, which has to be the one that
  // started the transfers.
  AbortAll();
  transport_ = transport ? std::move(transport) : std::make_unique<CurlTransport>();
}

HttpClient& HttpClient::Main() {
  static HttpClient client;
  // Polled in the frame's delivery stage. Transfers sent in an earlier world (before an
  // Engine::Reset) are dropped rather than answered into the new one.
  static Connection delivery = Player::AddService(PlayerStage::Delivery, Delegate<>([] {
                                                    client.AbortTransfersOfEarlierWorlds();
                                                    client.Poll();
                                                  }));
  return client;
}

}  // namespace engine
