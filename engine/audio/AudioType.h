#pragma once

#include <string_view>

namespace engine {

// Container formats the audio decoder reads. Unknown lets the decoder detect the format.
enum class AudioType { Unknown = 0, Wav = 1, Aiff = 2, OggVorbis = 3, Mpeg = 4 };

std::string_view ToString(AudioType type);

}  // namespace engine
