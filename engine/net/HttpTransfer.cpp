/*
 * Turns a finished transfer's body into an engine object on demand, and ends running transfers
 * early. HttpClient::Poll stores the response, sets done_ and calls DecodeImagesAhead, which may
 * start image decoding on other threads. Decode then takes that result or decodes in place, and
 * keeps the outcome for later calls.
 */
#include "engine/net/HttpTransfer.h"

#include <future>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace detail {

struct ImageDecode {
  struct Outcome {
    std::optional<Raster> raster;
    std::string error;
  };
  std::future<Outcome> outcome;
};

}  // namespace detail

void HttpTransfer::DecodeImagesAhead(const std::vector<std::shared_ptr<HttpTransfer>>& finished) {
  const auto wanted = [](const HttpTransfer& t) {
    return t.request_.download == DownloadKind::Texture && !t.decoded_ && !t.image_ &&
           !t.response_.hasTransportError() && !t.response_.body.empty();
  };
  bool first = true;
  for (const std::shared_ptr<HttpTransfer>& transfer : finished) {
    if (!wanted(*transfer)) continue;
    // The first image is left to the main thread, which waits for the others anyway.
    if (first) {
      first = false;
      continue;
    }
    auto decode = std::make_shared<detail::ImageDecode>();
    // The thread reads the body in place, without a copy. This holds because image_ is declared
    // after response_ and so destroyed first, and the last release of a std::async future waits
    // for its thread.
    const std::span<const std::uint8_t> body(transfer->response_.body);
    decode->outcome = std::async(std::launch::async, [body] {
      detail::ImageDecode::Outcome outcome;
      outcome.raster = ImageCodec::Decode(body, &outcome.error);
      return outcome;
    });
    transfer->image_ = std::move(decode);
  }
}

void HttpTransfer::Abort() {
  // Also protects a finished response, whose body a decoding thread may still be reading.
  if (done_) return;
  if (client_ != nullptr) client_->Abort(*this);
  done_ = true;
  response_ = HttpResponse::TransportError("Request aborted");
  onComplete_ = nullptr;
}

Object* HttpTransfer::Decode(DownloadKind kind) {
  // Neither this refusal nor the one for an unfinished transfer sets decoded_, so a later call can
  // still succeed.
  if (request_.download != kind) {
    decodeError_ = "The request did not ask for this kind of download";
    return nullptr;
  }
  if (decoded_) return result_.get();
  if (!done_) {
    decodeError_ = "The transfer has not finished";
    return nullptr;
  }
  // Set before the attempt, so that a failure is kept too: later calls return null without
  // decoding again.
  decoded_ = true;
  if (response_.hasTransportError()) {
    decodeError_ = response_.error;
    return nullptr;
  }
  if (response_.body.empty()) {
    decodeError_ = "The response has no body";
    return nullptr;
  }
  Object* object = nullptr;
  switch (kind) {
    case DownloadKind::Texture:
      if (image_) {
        // Blocks until the thread is done. A future gives its result only once, hence the reset.
        detail::ImageDecode::Outcome outcome = image_->outcome.get();
        image_.reset();
        if (outcome.raster) {
          // Threads produce only the raster; the texture object is made here, on the calling
          // thread.
          object = Texture2D::FromRaster(*outcome.raster);
        } else {
          decodeError_ = std::move(outcome.error);
        }
      } else {
        object = Texture2D::Decode(response_.body, &decodeError_);
      }
      break;
    case DownloadKind::AudioClip:
      object = AudioClip::Decode(response_.body, request_.audioType, {}, &decodeError_);
      break;
    case DownloadKind::Bundle:
      object = Bundle::LoadFromMemory(response_.body, &decodeError_);
      break;
    case DownloadKind::Buffer:
      break;
  }
  result_ = Ref<Object>(object);
  return object;
}

Texture2D* HttpTransfer::texture() {
  // The cast holds because Decode returns an object only when the request's kind matches, and each
  // kind creates its own type.
  return static_cast<Texture2D*>(Decode(DownloadKind::Texture));
}

AudioClip* HttpTransfer::audioClip() {
  return static_cast<AudioClip*>(Decode(DownloadKind::AudioClip));
}

Bundle* HttpTransfer::bundle() {
  return static_cast<Bundle*>(Decode(DownloadKind::Bundle));
}

}  // namespace engine
