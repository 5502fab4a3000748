/*
 * Decodes small tone recordings held in memory and checks what AudioDecoder::Decode reports about
 * them: container type, channels, rate, frame count and loudness. The good cases share one table,
 * so a new format needs a fixture and a row. The failure cases cut or replace the bytes and expect
 * an empty result together with an error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixtures hold 0.1 s of a 440 Hz tone at half amplitude, mono, 22050 Hz.
TEST(AudioDecoderTest, EachFormatDecodesFromMemory) {
  struct Case {
    std::string file;
    AudioType type;
    bool exactLength;  // lossy codecs pad or trim a little
  };
  const std::vector<Case> cases = {{"tone.wav", AudioType::Wav, true},
                                   {"tone.aiff", AudioType::Aiff, true},
                                   {"tone.ogg", AudioType::OggVorbis, false},
                                   {"tone.mp3", AudioType::Mpeg, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadFixture(c.file);
    // A fixture that cannot be opened reads as an empty vector, so this stops with the file's name
    // from the trace instead of a misleading decode error.
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto audio = AudioDecoder::Decode(bytes, c.type, &error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->type, c.type);
    EXPECT_EQ(audio->channels, 1);
    EXPECT_EQ(audio->frequency, 22050);
    if (c.exactLength) {
      EXPECT_EQ(audio->frames, 2205);
    } else {
      // The tolerance is 2205 * 0.6 = 1323 frames, so anything from 882 to 3528 passes.
      EXPECT_NEAR(static_cast<double>(audio->frames), 2205.0, 2205.0 * 0.6);
    }
    // One sample per frame holds only because the fixtures are mono.
    EXPECT_EQ(audio->samples.size(), static_cast<std::size_t>(audio->frames));
    float peak = 0.0f;
    for (float s : audio->samples)
      peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.08f);
  }
}

TEST(AudioDecoderTest, TheContainerIsReadFromTheDataWhateverTypeWasAsked) {
  // The bytes are Ogg while the caller asks for Wav, and the result must name what was found.
  auto audio = AudioDecoder::Decode(ReadFixture("tone.ogg"), AudioType::Wav);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->type, AudioType::OggVorbis);
}

TEST(AudioDecoderTest, CorruptDataGivesAnError) {
  const auto wav = ReadFixture("tone.wav");
  const auto ogg = ReadFixture("tone.ogg");
  // The cut cases copy the first 20 and 40 bytes of real files, so both fixtures have to be
  // present and longer than that.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(300, 'z')},
      {"wav header cut", {wav.begin(), wav.begin() + 20}},
      {"ogg header cut", {ogg.begin(), ogg.begin() + 40}},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(AudioDecoder::Decode(bytes, AudioType::Unknown, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

}  // namespace
}  // namespace engine
