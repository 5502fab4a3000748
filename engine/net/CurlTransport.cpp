/*
 * Runs HTTP transfers on one curl multi handle and reports them as events keyed by the caller's
 * id. Start validates a request and builds a Transfer, which then lives in transfers_; a request
 * that cannot start leaves a response in failedAtStart_ instead. Poll does the actual work: curl
 * calls back into the Transfer to collect headers and body, then Poll turns results, stalls and
 * progress into events. The maps have no lock, so calls on one transport must not overlap.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

void GlobalInit() {
  // curl's global setup has to precede its other calls; the flag keeps it to one run even when
  // transports are created on several threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns a view into the caller's buffer, so it must not outlive it. The end also loses CR and
// LF, because curl passes header lines with their line ending: " text/html\r\n" becomes
// "text/html".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// A header name or value with a control character (CR and LF above all) would end the
// header line early and add lines of its own.
bool HasControlCharacter(std::string_view text, bool allowTab) {
  return std::any_of(text.begin(), text.end(), [allowTab](char c) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and count
    // as control characters, rejecting UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && !(allowTab && byte == '\t')) || byte == 0x7f;
  });
}

// The reason a request cannot be sent as given; empty when it can.
std::string Refusal(const HttpRequest& request) {
  // Without a colon, find returns npos and the whole URL is taken as the scheme. Lower-casing then
  // makes "FILE:" match as well.
  std::string scheme = request.url.substr(0, request.url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme == "file" && !request.allowFileScheme) {
    return "Refused: a file URL is not accepted for this request";
  }
  for (const auto& [name, value] : request.headers) {
    // A colon or space inside the name would move the point where the name ends, so "X: A" is
    // refused as a name.
    if (name.empty() || HasControlCharacter(name, false) ||
        name.find_first_of(": ") != std::string::npos) {
      return "Refused: the request header name '" + name + "' is not valid";
    }
    if (HasControlCharacter(value, true)) {
      return "Refused: the request header '" + name + "' holds a control character";
    }
  }
  // Checked separately because Start writes it into a header line of its own.
  if (HasControlCharacter(request.contentType, false)) {
    return "Refused: the content type holds a control character";
  }
  return {};
}

float Fraction(curl_off_t now, curl_off_t total) {
  // curl reports an unknown length as -1, so a download without Content-Length stays at 0 until it
  // completes.
  if (total <= 0 || now <= 0) return 0.0f;
  if (now >= total) return 1.0f;
  // Divides as double, since float cannot hold large byte counts exactly; 256 of 1024 gives 0.25.
  return static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
}

}  // namespace

// Everything curl points to during one transfer. curl keeps raw pointers to this object and its
// error buffer, so it must stay at one address; the unique_ptr in the map ensures that.
struct CurlTransport::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* mime = nullptr;
  std::string postData;  // raw or URL-encoded body; must outlive the transfer
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Zero turns stall detection off.
  std::chrono::milliseconds stallTimeout{0};
  Clock::time_point lastActivity;
  // -1 cannot equal a real byte count, so the first poll counts as activity and restarts the stall
  // clock.
  curl_off_t lastDown = -1;
  curl_off_t lastUp = -1;

  ~Transfer() {
    // The easy handle goes first because it still refers to the header list and the form. It must
    // already be off the multi handle by now.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
    if (mime != nullptr) curl_mime_free(mime);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    t->response.body.insert(t->response.body.end(), data, data + n);
    // Returning anything other than the byte count makes curl abort the transfer.
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // The data has no terminating zero, hence a view with an explicit length.
    std::string_view line(data, n);
    // Each response of a redirect chain (and an interim 1xx) starts with a status
    // line; only the last response's fields are kept.
    if (line.substr(0, 5) == "HTTP/") {
      t->response.headers.Clear();
      return n;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon and is skipped, still reporting its bytes
    // as consumed.
    if (colon == std::string_view::npos) return n;
    const auto name = Trim(line.substr(0, colon));
    // Only the first colon splits the line: "X-Time: 10:30" gives the value "10:30".
    if (!name.empty()) t->response.headers.Add(name, Trim(line.substr(colon + 1)));
    return n;
  }
};

CurlTransport::CurlTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
  // Order matters: detach each easy handle, destroy the transfers, then free the multi handle. The
  // explicit clear is needed because members are destroyed only after this body, when multi_ would
  // already be gone.
  for (auto& [id, t] : transfers_)
    curl_multi_remove_handle(multi_, t->easy);
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

// Never reports failure directly; problems found here become a completion event on the next Poll.
// No data moves until then.
void CurlTransport::Start(std::uint64_t id, const HttpRequest& request,
                          const HttpSettings& settings) {
  if (std::string refusal = Refusal(request); !refusal.empty()) {
    failedAtStart_[id] = HttpResponse::TransportError(std::move(refusal));
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->easy = curl_easy_init();
  if (t->easy == nullptr) {
    failedAtStart_[id] = HttpResponse::TransportError("Could not create a transfer");
    return;
  }
  CURL* e = t->easy;
  // curl copies string options, so the request need not outlive this call. The POSTFIELDS body is
  // the exception.
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  // Lets Poll get from a finished curl handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Keeps curl from using signals for timeouts, which would affect the whole process in a threaded
  // program.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

  // Security: verification is fixed on, and the schemes are limited.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 requires the certificate to match the host name.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR,
                   request.allowFileScheme ? "http,https,file" : "http,https");
  // Narrower than the list above: even a request that may read files cannot be redirected to one.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // curl_easy_setopt is variadic and converts nothing, so integer options must be passed as long.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connectTimeout.count()));
  // Zero or less sets no overall limit; the connect and stall limits still apply.
  if (request.timeout.count() > 0) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  }
  t->stallTimeout = settings.stallTimeout;

  // Body: a multipart form, a URL-encoded form, or raw bytes. POST, PUT and PATCH always
  // send one (possibly empty, with its Content-Length); GET, HEAD and DELETE only when
  // given one.
  const bool hasContentTypeHeader = request.headers.Has("Content-Type");
  const bool alwaysSendsBody = request.method == HttpMethod::Post ||
                               request.method == HttpMethod::Put ||
                               request.method == HttpMethod::Patch;
  std::string contentType;
  bool rawBody = false;
  if (request.form && request.form->isMultipart()) {
    // contentType stays empty on this path because curl writes the multipart header itself,
    // including the boundary it generates.
    t->mime = curl_mime_init(e);
    for (const auto& part : request.form->parts()) {
      curl_mimepart* p = curl_mime_addpart(t->mime);
      curl_mime_name(p, part.name.c_str());
      // The explicit size allows zero bytes in the data, and curl copies it.
      curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
      if (part.isFile) curl_mime_filename(p, part.fileName.c_str());
      if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
  } else if (request.form) {
    // A form takes precedence; request.body is ignored when one is present.
    t->postData = request.form->UrlEncoded();
    contentType = "application/x-www-form-urlencoded";
    rawBody = true;
  } else if (!request.body.empty() || alwaysSendsBody) {
    t->postData.assign(request.body.begin(), request.body.end());
    contentType = request.contentType.empty() ? "application/octet-stream" : request.contentType;
    rawBody = true;
  }
  if (rawBody) {
    // The size is given because the body may contain zero bytes, and so that an empty body is sent
    // as length 0. curl does not copy POSTFIELDS, which is why the bytes live in the Transfer.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postData.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postData.data());
  }
  const bool hasBody = rawBody || t->mime != nullptr;

  switch (request.method) {
    case HttpMethod::Get:
      // Setting a body switches curl to POST, so the method name has to be put back.
      if (hasBody) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
      break;
    case HttpMethod::Head:
      // Overriding just the method name would leave curl waiting for the body that the response's
      // Content-Length announces.
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
      // The body options above have already selected POST, since this method always has a body,
      // even an empty one.
      break;
    case HttpMethod::Put:
    case HttpMethod::Patch:
    case HttpMethod::Delete:
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(ToString(request.method)).c_str());
      break;
  }

  // Headers: the caller's, then the content type, then no "Expect: 100-continue" wait.
  for (const auto& [name, value] : request.headers) {
    // In curl's list syntax "Name;" sends a header with an empty value, whereas "Name:" removes
    // the header. The "Expect:" line below relies on the second form.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  // A Content-Type among the caller's headers wins, which avoids sending two.
  if (!contentType.empty() && !hasContentTypeHeader) {
    t->headerList = curl_slist_append(t->headerList, ("Content-Type: " + contentType).c_str());
  }
  t->headerList = curl_slist_append(t->headerList, "Expect:");
  // curl uses the list without copying it, so it stays in the Transfer until the easy handle is
  // cleaned up.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  t->lastActivity = Clock::now();
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
    failedAtStart_[id] = HttpResponse::TransportError("Could not start the transfer");
    // Leaving here destroys the Transfer and with it the handle, list and form.
    return;
  }
  // Moves only the pointer; the address given to curl stays valid.
  transfers_.emplace(id, std::move(t));
}

// Drops the id from both maps, so no later event mentions it; an unknown id does nothing. The
// handle is detached before erase, which cleans it up.
void CurlTransport::Cancel(std::uint64_t id) {
  failedAtStart_.erase(id);
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(multi_, it->second->easy);
  transfers_.erase(it);
}

// Gives one event per transfer on each call: progress alone while it runs, and a completion
// exactly once, after which the id is forgotten. Start failures come first.
std::vector<TransportEvent> CurlTransport::Poll() {
  std::vector<TransportEvent> events;
  for (auto& [id, response] : failedAtStart_) {
    TransportEvent ev;
    ev.id = id;
    ev.completion = std::move(response);
    events.push_back(std::move(ev));
  }
  failedAtStart_.clear();

  int running = 0;
  // Moves whatever data is ready without waiting; the body and header callbacks run inside this
  // call.
  curl_multi_perform(multi_, &running);

  // Ended transfers.
  std::map<std::uint64_t, HttpResponse> ended;
  int queued = 0;
  // Results are only gathered here. Detaching a handle would invalidate `msg`, so removal waits
  // for the loop below.
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t == nullptr) continue;
    const CURLcode code = msg->data.result;
    HttpResponse response;
    // An HTTP error such as 404 also arrives as CURLE_OK; its status tells it apart. Only
    // transport failures take the other branch.
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      response = std::move(t->response);
      // A file:// read has no status; a successful one counts as 200.
      response.status = status > 0 ? status : 200;
    } else {
      // The buffer usually holds more detail than the generic text, but curl may leave it empty.
      std::string text = t->errorBuffer[0] != '\0' ? std::string(t->errorBuffer)
                                                   : std::string(curl_easy_strerror(code));
      // Any partial body and headers are discarded with the Transfer.
      response = HttpResponse::TransportError(std::move(text));
    }
    ended.emplace(t->id, std::move(response));
  }

  const auto now = Clock::now();
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = *it->second;
    curl_off_t down = 0, downTotal = 0, up = 0, upTotal = 0;
    curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &downTotal);
    curl_easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &up);
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &upTotal);
    TransportEvent ev;
    ev.id = t.id;
    ev.progress.download = Fraction(down, downTotal);
    ev.progress.upload = Fraction(up, upTotal);
    ev.progress.downloadedBytes = static_cast<std::uint64_t>(down);
    ev.progress.uploadedBytes = static_cast<std::uint64_t>(up);

    // Looked up before the stall test, so a transfer that has just finished is never reported as
    // stalled.
    auto done = ended.find(t.id);
    if (done == ended.end()) {
      // Stall detection: no byte moved in either direction for the stall limit.
      if (down != t.lastDown || up != t.lastUp) {
        t.lastDown = down;
        t.lastUp = up;
        t.lastActivity = now;
      } else if (t.stallTimeout.count() > 0 && now - t.lastActivity >= t.stallTimeout) {
        // With a limit of 5000 ms, the transfer ends at the first poll at least 5000 ms after the
        // last change seen. Time spent connecting counts, as no bytes move then.
        ev.completion =
            HttpResponse::TransportError("Transfer stalled: no data moved for " +
                                         std::to_string(t.stallTimeout.count()) + " ms");
      }
    } else {
      ev.completion = std::move(done->second);
    }
    if (ev.completion) {
      // Detach before erase, which destroys the Transfer and leaves `t` dangling; the event
      // already holds what it needs.
      curl_multi_remove_handle(multi_, t.easy);
      it = transfers_.erase(it);
    } else {
      ++it;
    }
    events.push_back(std::move(ev));
  }
  return events;
}

void CurlTransport::Wait(std::chrono::milliseconds limit) {
  // A failure is waiting to be reported, so return at once and let the next Poll deliver it.
  if (!failedAtStart_.empty()) return;
  // Sleeps until curl has socket activity or the limit passes. It moves no data, so a Poll has to
  // follow.
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

}  // namespace engine
