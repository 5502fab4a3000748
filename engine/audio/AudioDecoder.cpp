/*
 * Turns an encoded sound held in memory into interleaved floats through libsndfile. MemorySource
 * presents the byte span as a file by way of callbacks, and Decode opens it, checks the header,
 * reads block by block and counts the frames it really got. The source lives on Decode's stack and
 * the bytes are not copied, so the handle is closed on each way out, before either can go.
 * Failures come back as nullopt with a text, including running out of memory.
 */
#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <new>

namespace engine {

namespace {

// A seekable read-only view of the bytes, as libsndfile's virtual I/O.
struct MemorySource {
  std::span<const std::uint8_t> bytes;
  sf_count_t position = 0;

  static sf_count_t Length(void* self) {
    return static_cast<sf_count_t>(static_cast<MemorySource*>(self)->bytes.size());
  }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    auto* m = static_cast<MemorySource*>(self);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    // SEEK_SET uses the offset as given; the other two modes add their base to it. The position
    // just past the last byte is allowed, since it marks the end.
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = m->position + offset;
    if (whence == SEEK_END) target = size + offset;
    if (target < 0 || target > size) return -1;
    m->position = target;
    return m->position;
  }
  static sf_count_t Read(void* out, sf_count_t count, void* self) {
    auto* m = static_cast<MemorySource*>(self);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    // Reads are cut to what is left: with 10 bytes remaining and a count of 64, n is 10, and the
    // next read returns 0, which signals the end.
    const sf_count_t n =
        std::clamp<sf_count_t>(size - m->position, 0, std::max<sf_count_t>(count, 0));
    std::copy_n(m->bytes.data() + m->position, n, static_cast<std::uint8_t*>(out));
    m->position += n;
    return n;
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* self) { return static_cast<MemorySource*>(self)->position; }
};

AudioType TypeOf(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
      return AudioType::Wav;
    case SF_FORMAT_AIFF:
      return AudioType::Aiff;
    case SF_FORMAT_OGG:
      return AudioType::OggVorbis;
    case SF_FORMAT_MPEG:
      return AudioType::Mpeg;
    default:
      return AudioType::Unknown;
  }
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// Counts floats over all channels, so a stereo sound may hold half as many frames, 134217728.
constexpr std::int64_t kMaxSamples = std::int64_t{1} << 28;  // 1 GiB of floats

}  // namespace

std::optional<DecodedAudio> AudioDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                 AudioType requested, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "No audio data");
    return std::nullopt;
  }
  SF_VIRTUAL_IO io{&MemorySource::Length, &MemorySource::Seek, &MemorySource::Read,
                   &MemorySource::Write, &MemorySource::Tell};
  MemorySource source{bytes, 0};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (file == nullptr) {
    // No handle exists after a failed open, so the reason is asked for with a null one.
    SetError(error, std::string("Audio (") + std::string(ToString(requested)) +
                        "): " + sf_strerror(nullptr));
    return std::nullopt;
  }
  DecodedAudio out;
  out.channels = info.channels;
  out.frequency = info.samplerate;
  out.type = TypeOf(info.format);
  // The requested type only labels the result here; it does not steer how the data is decoded.
  if (out.type == AudioType::Unknown) out.type = requested;
  // A bad header stops here, before the channel count sizes the block buffer and divides the
  // sample total.
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
      info.frames * info.channels > kMaxSamples) {
    sf_close(file);
    SetError(error, "Audio: unsupported channel count, rate or length");
    return std::nullopt;
  }
  try {
    // MP3 and Vorbis may report no or an estimated frame count: read in blocks.
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<std::size_t>(kBlock * info.channels));
    out.samples.reserve(
        static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
    for (;;) {
      const sf_count_t got = sf_readf_float(file, block.data(), kBlock);
      if (got <= 0) break;
      out.samples.insert(out.samples.end(), block.begin(), block.begin() + got * info.channels);
      // The header's frame count may be wrong, so the limit is applied again to what has really
      // been decoded.
      if (static_cast<std::int64_t>(out.samples.size()) > kMaxSamples) {
        sf_close(file);
        SetError(error, "Audio: too long");
        return std::nullopt;
      }
    }
  } catch (const std::bad_alloc&) {
    sf_close(file);
    SetError(error, "Audio: out of memory");
    return std::nullopt;
  }
  // The error state belongs to the handle and must be read before closing it.
  const int readError = sf_error(file);
  sf_close(file);
  out.frames = static_cast<std::int64_t>(out.samples.size()) / out.channels;
  // A read error counts only when nothing was decoded; otherwise the frames read so far are kept.
  // A stream without frames and without an error gives an empty result, not a failure.
  if (out.frames == 0 && readError != SF_ERR_NO_ERROR) {
    SetError(error, std::string("Audio: ") + sf_error_number(readError));
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
