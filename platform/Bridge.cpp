/*
 * Turns web calls into request objects and routes their outcomes back to the caller. The public
 * methods build a request, choose how its result is read and pack both into a Send, which Dispatch
 * starts on a new scene object. Dispatch wraps the caller's callbacks so that a first failure
 * leads to a second attempt the caller does not notice. The cache functions map a URI to a file on
 * disk; most downloads consult them before the request starts, and the resolved URI travels along
 * as the cache URI.
 */
#include "platform/Bridge.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "engine/bundle/Bundle.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/net/HttpTransfer.h"
#include "engine/runtime/Application.h"
#include "platform/Crypto.h"
#include "platform/RequestObject.h"

namespace Quorvanta::WebPlatform {

using Kind = RequestObject::Kind;

// Holds all that is needed to start a request, so a retry can copy it and dispatch it again. The
// senders fill it by position, so the order of the fields must match their initializers.
struct Bridge::Send {
  Kind kind = Kind::Text;
  engine::HttpRequest request;
  engine::HttpHeaders extraHeaders;
  Deliver deliver;
  ProgressCallback onProgress;
  ErrorCallback onError;
  // Counts retries already spent, not those left: a caller that starts at retryLimit gets no
  // retry.
  int32_t retryCount = 0;
  std::string cacheURI;
};

namespace {
// The state one attempt shares between its callbacks.
struct AttemptState {
  // Set when a failure leads to a new attempt. It is held through a shared pointer because the
  // error callback writes it and the progress callback reads it later.
  bool retried = false;
};

// Sets no content type; a caller that needs one passes it in extraHeaders.
engine::HttpRequest WithBody(engine::HttpMethod method, const std::string& uri,
                             std::vector<std::uint8_t> data) {
  engine::HttpRequest request;
  request.method = method;
  request.url = uri;
  request.body = std::move(data);
  return request;
}

// Without onFinished the result is an empty function, as for Delete, so code that calls a Deliver
// has to test it first.
Bridge::Deliver TextResult(engine::Delegate<std::string> onFinished) {
  if (!onFinished) return {};
  return [onFinished](engine::HttpTransfer& transfer) { onFinished(transfer.text()); };
}

// The cache key's source: the URI after the first "://", up to any further "://", cut
// before the first "?".
std::string CacheKeySource(std::string_view uri) {
  std::string_view rest = uri;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
    rest = rest.substr(scheme + 3);
  }
  if (const auto again = rest.find("://"); again != std::string_view::npos) {
    rest = rest.substr(0, again);
  }
  if (const auto query = rest.find('?'); query != std::string_view::npos) {
    rest = rest.substr(0, query);
  }
  return std::string(rest);
}

bool WriteCacheFile(std::string_view uri, const char* data, std::size_t size,
                    ActivityContext::CacheMode mode) {
  if (mode != ActivityContext::CacheMode::DownloadAndCache) return false;
  // A URI that starts with "file" was already resolved to disk, so a cache hit is not written
  // back.
  if (uri.rfind("file", 0) == 0) return false;
  const std::filesystem::path path = Bridge::GetFilePath(uri);
  // The error code keeps a failed directory creation from throwing; the failure then shows when
  // the file does not open.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data, static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}
}  // namespace

void Bridge::Dispatch(Send send) {
  // The headers are merged before the retry callback copies send, so the second attempt carries
  // them too.
  for (const auto& [name, value] : send.extraHeaders)
    send.request.headers.Set(name, value);

  std::string objectName = "WebRequest: " + send.request.url;
  if (send.kind == Kind::Text) objectName += " (Attempt " + std::to_string(send.retryCount) + ")";
  engine::SceneObject* holder = engine::SceneObject::Create(objectName);
  // Keeps a request alive across a scene load while the application is running.
  if (engine::Application::isPlaying()) engine::Object::DontDestroyOnLoad(holder);
  auto* requestObject = holder->AddComponent<RequestObject>();

  auto attempt = std::make_shared<AttemptState>();
  // The failed attempt's done report is not the caller's when a retry follows.
  ProgressCallback progress = [onProgress = send.onProgress, attempt](float p, bool done) {
    if (done && attempt->retried) return;
    onProgress(p, done);
  };
  // Stands in for the caller's onError: the one retry, unseen by the caller.
  ErrorCallback retry = [send, attempt](std::string text) {
    if (engine::Application::isPlaying() && !text.empty() && send.retryCount < retryLimit) {
      // Must be set before this attempt's done report, which follows its error callback; otherwise
      // the caller would see two done reports.
      attempt->retried = true;
      Send again = send;
      again.retryCount = send.retryCount + 1;
      Dispatch(std::move(again));
      return;
    }
    send.onError(std::move(text));
  };
  ErrorCallback onError = retry;
  Deliver deliver = send.deliver;
  if (send.kind == Kind::Bundle) {
    // A bundle download reports no empty success text, and a failed transfer that still
    // holds a bundle delivers it.
    onError = [retry, deliver,
               requestObject = engine::Ref<RequestObject>(requestObject)](std::string text) {
      if (text.empty()) return;
      // Held through a Ref and tested, because the request object is short-lived; if it is gone,
      // the failure takes the normal retry path.
      RequestObject* self = requestObject.get();
      if (self != nullptr && self->transfer() && self->transfer()->bundle() != nullptr) {
        // Delivering here ends the attempt without a retry, and the caller's onError is not
        // called.
        if (deliver) deliver(*self->transfer());
        return;
      }
      retry(std::move(text));
    };
  }
  // send.request and send.cacheURI are passed without a move; the retry works from its own copy of
  // send.
  requestObject->Send(send.request, send.kind, std::move(deliver), std::move(progress),
                      std::move(onError), send.cacheURI);
}

void Bridge::Get(const std::string& uri, const engine::HttpHeaders& extraHeaders,
                 engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                 ErrorCallback onError) {
  engine::HttpRequest request = engine::HttpRequest::Get(uri);
  ResolveFromLocalCache(request);
  // Copied first, because the call below moves request and the order in which its arguments are
  // evaluated is not fixed.
  const std::string resolved = request.url;
  SendRequest(std::move(request), extraHeaders, std::move(onFinished), std::move(onProgress),
              std::move(onError), 0, resolved);
}

void Bridge::Post(const std::string& uri, std::vector<std::uint8_t> data,
                  const engine::HttpHeaders& extraHeaders, engine::Delegate<std::string> onFinished,
                  ProgressCallback onProgress, ErrorCallback onError) {
  // Leaves retryCount at 0 and the cache URI empty: a failed post is sent once more with the same
  // body, and its reply gets no cache URI.
  SendRequest(WithBody(engine::HttpMethod::Post, uri, std::move(data)), extraHeaders,
              std::move(onFinished), std::move(onProgress), std::move(onError));
}

void Bridge::Put(const std::string& uri, std::vector<std::uint8_t> data,
                 const engine::HttpHeaders& extraHeaders, engine::Delegate<std::string> onFinished,
                 ProgressCallback onProgress, ErrorCallback onError) {
  SendRequest(WithBody(engine::HttpMethod::Put, uri, std::move(data)), extraHeaders,
              std::move(onFinished), std::move(onProgress), std::move(onError));
}

void Bridge::Patch(const std::string& uri, std::vector<std::uint8_t> data,
                   const engine::HttpHeaders& extraHeaders,
                   engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                   ErrorCallback onError) {
  SendRequest(WithBody(engine::HttpMethod::Patch, uri, std::move(data)), extraHeaders,
              std::move(onFinished), std::move(onProgress), std::move(onError));
}

void Bridge::Delete(const std::string& uri, const engine::HttpHeaders& extraHeaders,
                    ProgressCallback onProgress, ErrorCallback onError) {
  SendRequest(engine::HttpRequest::Delete(uri), extraHeaders, {}, std::move(onProgress),
              std::move(onError));
}

void Bridge::Form(const std::string& uri, engine::HttpForm form,
                  const engine::HttpHeaders& extraHeaders, engine::Delegate<std::string> onFinished,
                  ProgressCallback onProgress, ErrorCallback onError) {
  SendRequest(engine::HttpRequest::PostForm(uri, std::move(form)), extraHeaders,
              std::move(onFinished), std::move(onProgress), std::move(onError));
}

void Bridge::SendRequest(engine::HttpRequest request, const engine::HttpHeaders& extraHeaders,
                         engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                         ErrorCallback onError, int32_t retryCount, std::string cacheURI) {
  // Overrides whatever download kind the caller set, since the result is read as text.
  request.download = engine::DownloadKind::Buffer;
  Dispatch(Send{Kind::Text, std::move(request), extraHeaders, TextResult(std::move(onFinished)),
                std::move(onProgress), std::move(onError), retryCount, std::move(cacheURI)});
}

void Bridge::SendRequestTexture2D(engine::HttpRequest request,
                                  const engine::HttpHeaders& extraHeaders,
                                  engine::Delegate<engine::Texture2D*> onFinished,
                                  ProgressCallback onProgress, ErrorCallback onError,
                                  int32_t retryCount) {
  ResolveFromLocalCache(request);
  request.download = engine::DownloadKind::Texture;
  // Taken after resolving and before request is moved into the Send, whose members are initialized
  // in order.
  std::string cacheURI = request.url;
  Deliver deliver = [onFinished](engine::HttpTransfer& transfer) {
    onFinished(transfer.texture());
  };
  Dispatch(Send{Kind::Texture, std::move(request), extraHeaders, std::move(deliver),
                std::move(onProgress), std::move(onError), retryCount, std::move(cacheURI)});
}

void Bridge::SendRequestAudioClip(engine::HttpRequest request,
                                  const engine::HttpHeaders& extraHeaders,
                                  engine::Delegate<engine::AudioClip*> onFinished,
                                  ProgressCallback onProgress, ErrorCallback onError,
                                  int32_t retryCount) {
  ResolveFromLocalCache(request);
  request.download = engine::DownloadKind::AudioClip;
  // The caller's audio type decides the decoder; OGG Vorbis only when it names none.
  if (request.audioType == engine::AudioType::Unknown)
    request.audioType = engine::AudioType::OggVorbis;
  std::string cacheURI = request.url;
  Deliver deliver = [onFinished](engine::HttpTransfer& transfer) {
    onFinished(transfer.audioClip());
  };
  Dispatch(Send{Kind::AudioClip, std::move(request), extraHeaders, std::move(deliver),
                std::move(onProgress), std::move(onError), retryCount, std::move(cacheURI)});
}

void Bridge::SendRequestAssetBundle(engine::HttpRequest request,
                                    const engine::HttpHeaders& extraHeaders,
                                    engine::Delegate<engine::Bundle*> onFinished,
                                    ProgressCallback onProgress, ErrorCallback onError,
                                    int32_t retryCount) {
  request.download = engine::DownloadKind::Bundle;
  // A body that does not read as a bundle is a failure with the reader's reason (a bad
  // checksum, a missing scene, a size past the cap), not a delivery of nothing.
  Deliver deliver = [onFinished, onError](engine::HttpTransfer& transfer) {
    engine::Bundle* bundle = transfer.bundle();
    // Without a decode error or a valid onError, onFinished still runs, with a null bundle.
    if (bundle == nullptr && !transfer.decodeError().empty() && onError.valid()) {
      onError("the bundle does not read: " + transfer.decodeError());
      return;
    }
    onFinished(bundle);
  };
  Dispatch(Send{Kind::Bundle,
                std::move(request),
                extraHeaders,
                std::move(deliver),
                std::move(onProgress),
                std::move(onError),
                retryCount,
                {}});
}

// Uses the same buffer download as text but hands over the raw bytes; its own kind gives it the
// fixed error text of typed downloads.
void Bridge::SendRequestByte(engine::HttpRequest request, const engine::HttpHeaders& extraHeaders,
                             engine::Delegate<std::vector<std::uint8_t>> onFinished,
                             ProgressCallback onProgress, ErrorCallback onError,
                             int32_t retryCount) {
  ResolveFromLocalCache(request);
  request.download = engine::DownloadKind::Buffer;
  std::string cacheURI = request.url;
  Deliver deliver = [onFinished](engine::HttpTransfer& transfer) { onFinished(transfer.bytes()); };
  Dispatch(Send{Kind::Bytes, std::move(request), extraHeaders, std::move(deliver),
                std::move(onProgress), std::move(onError), retryCount, std::move(cacheURI)});
}

void Bridge::ResolveFromLocalCache(engine::HttpRequest& request) {
  const std::string resolved = GetFromLocalCache(request.url);
  // The cache's own file may be read from disk; a file URL from anywhere else may not.
  if (resolved != request.url) request.allowFileScheme = true;
  request.url = resolved;
}

std::filesystem::path Bridge::GetFilePath(std::string_view uri) {
  return engine::Host::dataPath() / "cache" / Crypto::Md5UpperHex(CacheKeySource(uri));
}

std::string Bridge::GetFromLocalCache(const std::string& uri, ActivityContext::CacheMode mode) {
  switch (mode) {
    case ActivityContext::CacheMode::Off:
      return uri;
    // The file is not checked for here, so a missing entry does not fall back to the network.
    case ActivityContext::CacheMode::LoadCacheOnly:
      return "file://" + GetFilePath(uri).string();
    case ActivityContext::CacheMode::DownloadAndCache:
      return LocalCacheExists(uri) ? "file://" + GetFilePath(uri).string() : uri;
  }
  return uri;
}

bool Bridge::LocalCacheExists(std::string_view uri) {
  // With the error code, a failed lookup counts as a missing file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(GetFilePath(uri), ec);
}

bool Bridge::SaveToLocalCache(std::string_view uri, const std::vector<std::uint8_t>& data,
                              ActivityContext::CacheMode mode) {
  return WriteCacheFile(uri, reinterpret_cast<const char*>(data.data()), data.size(), mode);
}

bool Bridge::SaveToLocalCache(std::string_view uri, std::string_view text,
                              ActivityContext::CacheMode mode) {
  return WriteCacheFile(uri, text.data(), text.size(), mode);
}

// The result must not be empty, because Dispatch reads empty text as success and would skip the
// retry.
std::string Bridge::FailureText(const engine::HttpTransfer& transfer, bool textResult) {
  if (!transfer.error().empty()) return transfer.error();
  if (!textResult) return kNonTextError;
  std::string body = transfer.text();
  if (!body.empty()) return body;
  // A status of 404 with an empty body gives "HTTP 404".
  return "HTTP " + std::to_string(transfer.status());
}

}  // namespace Quorvanta::WebPlatform
