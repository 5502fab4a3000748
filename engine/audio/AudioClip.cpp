/*
 * Builds clips either as silence of a given size or from encoded bytes, and copies interleaved
 * samples in and out of them. Both factories fill a DecodedAudio first and pass it to NewObject,
 * so a clip has its channel count, rate and samples from construction on. GetData and SetData then
 * work on that one sample vector under the same range rule.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/ObjectTable.h"

namespace engine {

AudioClip::AudioClip(std::string name, DecodedAudio audio)
    : Object(std::move(name)), audio_(std::move(audio)) {}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  DecodedAudio audio;
  audio.channels = std::max(channels, 1);
  audio.frequency = std::max(frequency, 1);
  audio.frames = std::max(lengthSamples, 0);
  audio.samples.assign(static_cast<std::size_t>(audio.frames * audio.channels), 0.0f);
  return NewObject<AudioClip>(std::move(name), std::move(audio));
}

AudioClip* AudioClip::Decode(std::span<const std::uint8_t> bytes, AudioType type, std::string name,
                             std::string* error) {
  auto audio = AudioDecoder::Decode(bytes, type, error);
  if (!audio) return nullptr;
  return NewObject<AudioClip>(std::move(name), std::move(*audio));
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  // Offsets count frames while spans count floats: offset 100 in a stereo clip starts at float
  // 200. The clamp to 0 only keeps the cast in range; a negative offset is refused just below,
  // before anything is copied.
  const std::size_t start = static_cast<std::size_t>(std::max(offsetSamples, 0)) *
                            static_cast<std::size_t>(audio_.channels);
  if (offsetSamples < 0 || start + out.size() > audio_.samples.size()) return false;
  std::copy_n(audio_.samples.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.begin());
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  const std::size_t start = static_cast<std::size_t>(std::max(offsetSamples, 0)) *
                            static_cast<std::size_t>(audio_.channels);
  if (offsetSamples < 0 || start + data.size() > audio_.samples.size()) return false;
  std::copy(data.begin(), data.end(), audio_.samples.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

}  // namespace engine
