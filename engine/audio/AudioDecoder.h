#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioType.h"

namespace engine {

// Decoded PCM: interleaved float samples in -1..1.
struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::int64_t frames = 0;
  AudioType type = AudioType::Unknown;  // the container found in the data
  std::vector<float> samples;

  float length() const {
    return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f;
  }
};

// Decodes WAV, AIFF, OGG Vorbis and MP3 from memory (libsndfile). The container is
// recognised from the data; the requested type serves only when the data does not
// say. Data that does not decode gives no result and an error text.
class AudioDecoder {
 public:
  AudioDecoder() = delete;

  static std::optional<DecodedAudio> Decode(std::span<const std::uint8_t> bytes,
                                            AudioType requested = AudioType::Unknown,
                                            std::string* error = nullptr);
};

}  // namespace engine
