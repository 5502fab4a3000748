#include "engine/net/HttpTransfer.h"

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture2D.h"

namespace engine {

void HttpTransfer::Abort() {
  if (done_) return;
  if (client_ != nullptr) client_->Abort(*this);
  done_ = true;
  response_ = HttpResponse::TransportError("Request aborted");
  onComplete_ = nullptr;
}

Object* HttpTransfer::Decode(DownloadKind kind) {
  if (request_.download != kind) {
    decodeError_ = "The request did not ask for this kind of download";
    return nullptr;
  }
  if (decoded_) return result_.get();
  if (!done_) {
    decodeError_ = "The transfer has not finished";
    return nullptr;
  }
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
      object = Texture2D::Decode(response_.body, &decodeError_);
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
  return static_cast<Texture2D*>(Decode(DownloadKind::Texture));
}

AudioClip* HttpTransfer::audioClip() {
  return static_cast<AudioClip*>(Decode(DownloadKind::AudioClip));
}

Bundle* HttpTransfer::bundle() {
  return static_cast<Bundle*>(Decode(DownloadKind::Bundle));
}

}  // namespace engine
