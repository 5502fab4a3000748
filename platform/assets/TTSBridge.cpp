/*
 * Gets spoken audio in two steps: a PUT asks the service to produce the clip, then the clip is
 * downloaded from an address computed here. The address depends only on the language and the hash
 * of the text, so it is known before the service answers. The second step starts from the PUT's
 * callbacks and runs at most once per call.
 */
#include "platform/assets/TTSBridge.h"

#include <memory>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/FieldJson.h"
#include "platform/Crypto.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/AssetBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(TTSBridge) {
  engine::RegisterStruct<TTSBridge::TTSRequest>("Quorvanta.WebPlatform.TTSBridge.TTSRequest",
                                                kSystemModule, registry)
      .Field("language", &TTSBridge::TTSRequest::language)
      .Field("text", &TTSBridge::TTSRequest::text)
      .Field("md5", &TTSBridge::TTSRequest::md5);
}

// The hash reads the member text, since the parameter text_ has already been moved from. This
// relies on text being declared before md5, because members are initialised in declaration order.
TTSBridge::TTSRequest::TTSRequest(std::string language_, std::string text_)
    : language(std::move(language_)),
      text(std::move(text_)),
      md5(Crypto::Md5UpperHex(ToAscii(text))) {}

std::string TTSBridge::ttsService() {
  return PlatformSettings::current().tts_service;
}

std::string TTSBridge::s3TTSBase() {
  return PlatformSettings::current().content_delivery_root + "/tts/";
}

// Bytes below 0x80 are copied. "né" is the bytes 6E C3 A9 and becomes "n?"; a continuation byte
// with no lead byte before it gets a "?" of its own.
std::string TTSBridge::ToAscii(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      continue;
    }
    out.push_back('?');
    // A lead byte: skip the continuation bytes of its character.
    if (byte >= 0xC0) {
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
        ++i;
    }
  }
  return out;
}

void TTSBridge::GetTTSAudioClip(const std::string& language, const std::string& text,
                                engine::Delegate<engine::AudioClip*> onFinished,
                                ProgressCallback onProgress, ErrorCallback onError) {
  const TTSRequest request(language, text);
  const std::string json = engine::FieldJson::ToJson(request);
  // For language "en" this gives the delivery root, then "/tts/en/", the 32 digits and ".ogg".
  const std::string url = s3TTSBase() + request.path() + ".ogg";
  // The reply text is ignored; a non-empty error ends the request, else the clip is fetched.
  auto fetched = std::make_shared<bool>(false);
  // The lambda is copied into two callbacks, so the flag lives behind a shared pointer; a plain
  // captured bool would be separate in each copy, and the clip could be fetched twice.
  auto fetch = [url, onFinished, onProgress, onError, fetched] {
    if (*fetched) return;
    *fetched = true;
    AssetBridge::GetAudioClip(url, engine::AudioType::OggVorbis, onFinished, onProgress, onError);
  };
  Bridge::Put(
      ttsService(), std::vector<std::uint8_t>(json.begin(), json.end()),
      engine::HttpHeaders{{"Content-Type", "application/json"}}, [fetch](std::string) { fetch(); },
      {},
      [fetch, onError](std::string error) {
        // An empty error means the request ended without failure, so it leads to the download just
        // as a reply does.
        if (error.empty()) {
          fetch();
        } else {
          onError(error);
        }
      });
}

}  // namespace Quorvanta::WebPlatform
