/*
 * Answers requests from prepared responses instead of a network. Queue and Always fill two tables
 * keyed by method and exact URL; Start picks a response from them, and Poll plays it back one step
 * per call until it completes. Every started request is also recorded, for CountRequests and
 * LastRequest to search.
 */
#include "engine/net/ScriptedTransport.h"

namespace engine {

ScriptedResponse ScriptedResponse::Text(long status, std::string_view body, HttpHeaders headers) {
  ScriptedResponse r;
  r.status = status;
  r.body.assign(body.begin(), body.end());
  r.headers = std::move(headers);
  return r;
}

ScriptedResponse ScriptedResponse::Bytes(long status, std::vector<std::uint8_t> body) {
  ScriptedResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

ScriptedResponse ScriptedResponse::Error(std::string transportError) {
  ScriptedResponse r;
  r.status = 0;
  // Poll recognises a failure by this text being non-empty.
  r.transportError = transportError.empty() ? "Transport error" : std::move(transportError);
  return r;
}

ScriptedResponse& ScriptedResponse::WithDownloadSteps(std::initializer_list<float> fractions) {
  for (float f : fractions) {
    TransferProgress p;
    p.download = f;
    // Taken from the body as it is now, so the body must be set first: 0.5 of 200 bytes reports
    // 100.
    p.downloadedBytes = static_cast<std::uint64_t>(f * static_cast<float>(body.size()));
    steps.push_back(p);
  }
  return *this;
}

// Steps share one list with the download steps and play in the order the calls were chained.
ScriptedResponse& ScriptedResponse::WithUploadSteps(std::initializer_list<float> fractions) {
  for (float f : fractions) {
    TransferProgress p;
    p.upload = f;
    steps.push_back(p);
  }
  return *this;
}

// Each queued response answers one request, first in, first out.
void ScriptedTransport::Queue(HttpMethod method, std::string url, ScriptedResponse response) {
  queued_[{method, std::move(url)}].push_back(std::move(response));
}

// Answers any number of requests; a second call for the same key replaces the first.
void ScriptedTransport::Always(HttpMethod method, std::string url, ScriptedResponse response) {
  standing_[{method, std::move(url)}] = std::move(response);
}

std::size_t ScriptedTransport::CountRequests(HttpMethod method, std::string_view url) const {
  std::size_t n = 0;
  for (const auto& r : requests_) {
    if (r.method == method && r.url == url) ++n;
  }
  return n;
}

// Searches from the newest request back, and returns a pointer to the recorded entry rather than a
// copy.
const HttpRequest* ScriptedTransport::LastRequest(HttpMethod method, std::string_view url) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
    if (it->method == method && it->url == url) return &*it;
  }
  return nullptr;
}

void ScriptedTransport::Start(std::uint64_t id, const HttpRequest& request,
                              const HttpSettings& settings) {
  (void)settings;
  requests_.push_back(request);
  Key key{request.method, request.url};
  Running run;
  // A used-up queue stays in the map, so the empty check is what lets later requests fall through
  // to the standing response.
  if (auto q = queued_.find(key); q != queued_.end() && !q->second.empty()) {
    run.response = std::move(q->second.front());
    q->second.pop_front();
  } else if (auto s = standing_.find(key); s != standing_.end()) {
    // Copied, not moved, so that it can answer again.
    run.response = s->second;
  } else {
    // An unmatched request does not fail here but ends with this transport error at the next Poll.
    run.response = ScriptedResponse::Error(
        "No scripted response for " + std::string(ToString(request.method)) + " " + request.url);
  }
  running_.emplace(id, std::move(run));
}

void ScriptedTransport::Cancel(std::uint64_t id) {
  // An id that has already ended or was never started is not counted.
  if (running_.erase(id) > 0) ++cancelled_;
}

std::vector<TransportEvent> ScriptedTransport::Poll() {
  std::vector<TransportEvent> events;
  for (auto it = running_.begin(); it != running_.end();) {
    Running& run = it->second;
    TransportEvent ev;
    ev.id = it->first;
    // With two steps, the first two polls report progress and the third the completion; without
    // steps the first poll completes.
    if (run.step < run.response.steps.size()) {
      run.progress = run.response.steps[run.step++];
      ev.progress = run.progress;
      events.push_back(std::move(ev));
      ++it;
      continue;
    }
    // The completion repeats the last step's progress, with the byte count corrected below when a
    // status arrived.
    ev.progress = run.progress;
    HttpResponse response;
    if (!run.response.transportError.empty()) {
      response = HttpResponse::TransportError(run.response.transportError);
    } else {
      response.status = run.response.status;
      response.headers = run.response.headers;
      // The body can be moved out because this entry is erased at the end of the round.
      response.body = std::move(run.response.body);
      ev.progress.downloadedBytes = response.body.size();
    }
    ev.completion = std::move(response);
    events.push_back(std::move(ev));
    it = running_.erase(it);
  }
  return events;
}

}  // namespace engine
