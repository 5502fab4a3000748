#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioType.h"
#include "engine/core/Object.h"

namespace engine {

// Decoded sound: interleaved float samples with a channel count and a rate. There is
// no sound device; sources play clips on the engine clock.
class AudioClip final : public Object {
 public:
  AudioClip(std::string name, DecodedAudio audio);

  // A silent clip of `lengthSamples` frames.
  static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip decoded from a file's bytes; null and an error text when they do not decode.
  static AudioClip* Decode(std::span<const std::uint8_t> bytes, AudioType type,
                           std::string name = {}, std::string* error = nullptr);

  float length() const { return audio_.length(); }
  // Frames (samples per channel).
  int samples() const { return static_cast<int>(audio_.frames); }
  int channels() const { return audio_.channels; }
  int frequency() const { return audio_.frequency; }
  AudioType type() const { return audio_.type; }

  // Copies samples from frame `offsetSamples` on into `out` (interleaved); false when the
  // range lies outside the clip.
  bool GetData(std::span<float> out, int offsetSamples) const;
  bool SetData(std::span<const float> data, int offsetSamples);

 private:
  DecodedAudio audio_;
};

}  // namespace engine
