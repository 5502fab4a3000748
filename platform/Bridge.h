#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ActivityContext.h"
#include "engine/core/Delegate.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class AudioClip;
class Bundle;
class HttpTransfer;
class Texture2D;
}  // namespace engine

namespace Quorvanta::WebPlatform {

using ProgressCallback = engine::Delegate<float, bool>;
using ErrorCallback = engine::Delegate<std::string>;

// The HTTP request layer every web request of the system goes through. Each request runs
// on its own short-lived request object (RequestObject) and is retried once when it fails
// while the application is running. Outcomes arrive on the main thread, never inside the
// call, in the web callback order: on success onFinished(result), onError(""),
// onProgress(p, true); on failure onError(text), onProgress(p, true). The caller sees
// one outcome and one done report, from the attempt whose outcome it receives; the error
// text of a failure is never empty. Absent callbacks are skipped.
class Bridge {
 public:
  Bridge() = delete;

  // A request is sent at most 1 + retryLimit times.
  static constexpr int32_t retryLimit = 1;
  // The error text of a typed download (texture, audio, bundle, bytes) with an error status.
  static constexpr const char* kNonTextError = "There was an error downloading a non-text object";

  // GET of the cache-resolved URI, as text; the body is cached under that URI.
  static void Get(const std::string& uri, const engine::HttpHeaders& extraHeaders,
                  engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                  ErrorCallback onError);
  // Raw-body writes, answered as text.
  static void Post(const std::string& uri, std::vector<std::uint8_t> data,
                   const engine::HttpHeaders& extraHeaders,
                   engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                   ErrorCallback onError);
  static void Put(const std::string& uri, std::vector<std::uint8_t> data,
                  const engine::HttpHeaders& extraHeaders, engine::Delegate<std::string> onFinished,
                  ProgressCallback onProgress, ErrorCallback onError);
  static void Patch(const std::string& uri, std::vector<std::uint8_t> data,
                    const engine::HttpHeaders& extraHeaders,
                    engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                    ErrorCallback onError);
  // DELETE; success shows only as onError("") and the done report.
  static void Delete(const std::string& uri, const engine::HttpHeaders& extraHeaders,
                     ProgressCallback onProgress, ErrorCallback onError);
  // POST of a form: URL-encoded, or multipart when it holds a file part.
  static void Form(const std::string& uri, engine::HttpForm form,
                   const engine::HttpHeaders& extraHeaders,
                   engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                   ErrorCallback onError);

  // The caller's request, answered as text; a successful GET is cached under `cacheURI`
  // when that is set.
  static void SendRequest(engine::HttpRequest request, const engine::HttpHeaders& extraHeaders,
                          engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                          ErrorCallback onError, int32_t retryCount = 0, std::string cacheURI = {});
  // Typed downloads: the URL is cache-resolved first (not for bundles) and the result is
  // the decoded object, owned by the object table.
  static void SendRequestTexture2D(engine::HttpRequest request,
                                   const engine::HttpHeaders& extraHeaders,
                                   engine::Delegate<engine::Texture2D*> onFinished,
                                   ProgressCallback onProgress, ErrorCallback onError,
                                   int32_t retryCount = 0);
  // Decoded as the request's audio type; OGG Vorbis only when the request names none.
  static void SendRequestAudioClip(engine::HttpRequest request,
                                   const engine::HttpHeaders& extraHeaders,
                                   engine::Delegate<engine::AudioClip*> onFinished,
                                   ProgressCallback onProgress, ErrorCallback onError,
                                   int32_t retryCount = 0);
  // Never passes the empty success text on; a failed transfer that still carries a bundle
  // delivers it through onFinished.
  static void SendRequestAssetBundle(engine::HttpRequest request,
                                     const engine::HttpHeaders& extraHeaders,
                                     engine::Delegate<engine::Bundle*> onFinished,
                                     ProgressCallback onProgress, ErrorCallback onError,
                                     int32_t retryCount = 0);
  static void SendRequestByte(engine::HttpRequest request, const engine::HttpHeaders& extraHeaders,
                              engine::Delegate<std::vector<std::uint8_t>> onFinished,
                              ProgressCallback onProgress, ErrorCallback onError,
                              int32_t retryCount = 0);

  // --- The local cache, "<data folder>/cache/<key>": the key is the upper-case MD5 of
  // the URI without its scheme and query. Idle while the cache mode is Off.
  static std::filesystem::path GetFilePath(std::string_view uri);
  // The URI to fetch: unchanged (Off); "file://" + path (LoadCacheOnly); "file://" + path
  // when the file exists, else unchanged (DownloadAndCache).
  static std::string GetFromLocalCache(
      const std::string& uri, ActivityContext::CacheMode mode = ActivityContext::cacheMode());
  // Points `request` at GetFromLocalCache's URI; a cache file URL made so may be read.
  static void ResolveFromLocalCache(engine::HttpRequest& request);
  static bool LocalCacheExists(std::string_view uri);
  // Writes only under DownloadAndCache and for URIs not starting with "file"; false when
  // nothing was written.
  static bool SaveToLocalCache(std::string_view uri, const std::vector<std::uint8_t>& data,
                               ActivityContext::CacheMode mode = ActivityContext::cacheMode());
  static bool SaveToLocalCache(std::string_view uri, std::string_view text,
                               ActivityContext::CacheMode mode = ActivityContext::cacheMode());

  // The error text of a finished transfer that failed: the transport's text, or the reply
  // body (for text results; the fixed text for typed ones), or "HTTP <status>" when that
  // is empty.
  static std::string FailureText(const engine::HttpTransfer& transfer, bool textResult);

  // How a successful transfer becomes the caller's result.
  using Deliver = std::function<void(engine::HttpTransfer&)>;

 private:
  struct Send;
  static void Dispatch(Send send);
};

}  // namespace Quorvanta::WebPlatform
