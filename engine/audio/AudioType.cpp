/*
 * Gives the container formats fixed display names for messages such as the decoder's; a value
 * outside the enum reads as "Unknown".
 */
#include "engine/audio/AudioType.h"

namespace engine {

std::string_view ToString(AudioType type) {
  switch (type) {
    case AudioType::Unknown:
      return "Unknown";
    case AudioType::Wav:
      return "WAV";
    case AudioType::Aiff:
      return "AIFF";
    case AudioType::OggVorbis:
      return "OGGVORBIS";
    case AudioType::Mpeg:
      return "MPEG";
  }
  return "Unknown";
}

}  // namespace engine
