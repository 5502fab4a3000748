#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/IHttpTransport.h"

namespace engine {

class HttpClient;
class Texture2D;
namespace detail {
struct ImageDecode;
}
class AudioClip;
class Bundle;

// The state of one request sent through an HttpClient, readable at any time on the
// main thread: progress while it runs, the response once `isDone()`.
class HttpTransfer {
 public:
  using Completion = std::function<void(HttpTransfer&)>;

  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  std::uint64_t id() const { return id_; }
  const HttpRequest& request() const { return request_; }
  const std::string& url() const { return request_.url; }

  bool isDone() const { return done_; }
  float downloadProgress() const { return progress_.download; }
  float uploadProgress() const { return progress_.upload; }
  std::uint64_t downloadedBytes() const { return progress_.downloadedBytes; }
  std::uint64_t uploadedBytes() const { return progress_.uploadedBytes; }

  // Status 0 until a status arrives, and after a transport error.
  long status() const { return response_.status; }
  bool hasTransportError() const { return response_.hasTransportError(); }
  // The transport error text; empty when the transfer got an HTTP status.
  const std::string& error() const { return response_.error; }
  bool isSuccess() const { return done_ && response_.isSuccess(); }

  const HttpResponse& response() const { return response_; }
  const HttpHeaders& responseHeaders() const { return response_.headers; }
  std::optional<std::string> responseHeader(std::string_view name) const {
    return response_.headers.Get(name);
  }
  const std::vector<std::uint8_t>& bytes() const { return response_.body; }
  std::string text() const { return response_.text(); }

  // The body decoded as the request's download kind asked, made on first call (on the
  // main thread) and kept: null, with decodeError() saying why, when the transfer is not
  // done, failed in transport, has no body, was asked as another kind, or does not
  // decode. The decoded object belongs to the object table like any other.
  Texture2D* texture();
  // Decoded by the request's audioType (the data's own container wins).
  AudioClip* audioClip();
  Bundle* bundle();
  const std::string& decodeError() const { return decodeError_; }

  // Ends a running transfer at once with the error "Request aborted"; its completion
  // callback is not called. Does nothing once done.
  void Abort();

 private:
  friend class HttpClient;
  HttpTransfer(HttpClient* client, std::uint64_t id, HttpRequest request, Completion onComplete)
      : client_(client),
        id_(id),
        request_(std::move(request)),
        onComplete_(std::move(onComplete)) {}

  HttpClient* client_;
  std::uint64_t id_;
  HttpRequest request_;
  Completion onComplete_;
  bool done_ = false;
  std::uint64_t generation_ = 0;  // the world it was sent in
  TransferProgress progress_;
  HttpResponse response_;
  bool decoded_ = false;
  Ref<Object> result_;
  std::string decodeError_;
  // The image decoding ahead on a thread of its own (see DecodeImagesAhead); its end is
  // waited for before the body goes.
  std::shared_ptr<detail::ImageDecode> image_;

  Object* Decode(DownloadKind kind);
  // Starts decoding the images of textures that ended in one poll, all but the first on
  // threads of their own, so that they decode side by side; texture() then takes the result.
  // The picture is the one decoding on the main thread gives.
  static void DecodeImagesAhead(const std::vector<std::shared_ptr<HttpTransfer>>& finished);
};

using HttpTransferPtr = std::shared_ptr<HttpTransfer>;

}  // namespace engine
