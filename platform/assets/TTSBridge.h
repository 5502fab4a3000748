#pragma once

#include <string>

#include "engine/core/Delegate.h"
#include "platform/Bridge.h"

namespace engine {
class AudioClip;
}

namespace Quorvanta::WebPlatform {

// Turns a text and a language into a spoken clip: asks the text-to-speech service to
// synthesise the text onto the content delivery network under a name derived from the
// text, then downloads that file (OGG Vorbis) through the gallery client's clip cache.
class TTSBridge {
 public:
  TTSBridge() = delete;

  struct TTSRequest {
    std::string language;
    std::string text;
    // MD5 of the text's ASCII bytes (each character outside ASCII counted as "?"), as 32
    // upper-case hexadecimal digits.
    std::string md5;

    TTSRequest() = default;
    TTSRequest(std::string language, std::string text);
    // language + "/" + md5.
    std::string path() const { return language + "/" + md5; }
  };

  // The service URL (the text-to-speech setting).
  static std::string ttsService();
  // The content delivery root followed by "/tts/".
  static std::string s3TTSBase();
  // The text as ASCII, one "?" per character outside ASCII.
  static std::string ToAscii(const std::string& utf8);

  // PUT of the request to the service; on any reply the clip s3TTSBase + path + ".ogg".
  // A failed PUT reports its error and fetches nothing.
  static void GetTTSAudioClip(const std::string& language, const std::string& text,
                              engine::Delegate<engine::AudioClip*> onFinished,
                              ProgressCallback onProgress, ErrorCallback onError);
};

}  // namespace Quorvanta::WebPlatform
