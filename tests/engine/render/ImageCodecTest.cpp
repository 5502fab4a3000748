/*
 * Checks decoding against stored images with known pixels, then encodes rasters and decodes them
 * again, and last feeds in damaged input. PNG is lossless, so its results are compared byte for
 * byte; JPEG is lossy and gets tolerances. Decode signals failure by a result that tests false
 * plus an error text, which callers may leave out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// A file that cannot be opened gives an empty vector, not an error, which is why the PNG test
// checks for emptiness before decoding.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Rgba(const Raster& r, int x, int y) {
  const auto* p = r.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(ImageCodecTest, PngFixtureDecodesToItsExactPixelsTopRowFirst) {
  const auto bytes = ReadFixture("pixels-4x2.png");
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto raster = ImageCodec::Decode(bytes, &error);
  ASSERT_TRUE(raster) << error;
  EXPECT_EQ(raster->width, 4);
  EXPECT_EQ(raster->height, 2);
  // Row by row, four pixels a row: entry 5 is x = 5 % 4 = 1, y = 5 / 4 = 1, the fully transparent
  // one.
  const std::vector<std::vector<std::uint8_t>> expected = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},     {255, 255, 255, 128},
      {0, 0, 0, 255},   {0, 0, 0, 0},     {128, 128, 128, 255}, {255, 255, 0, 255}};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Rgba(*raster, i % 4, i / 4), expected[i]) << "pixel " << i;
}

TEST(ImageCodecTest, JpegFixtureDecodesToItsColoursWithinLossyTolerance) {
  const auto bytes = ReadFixture("halves-16x8.jpg");
  auto raster = ImageCodec::Decode(bytes);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->width, 16);
  EXPECT_EQ(raster->height, 8);
  // Both samples stay well away from the colour edge in the middle, where JPEG compression may
  // bleed one half into the other.
  const auto left = Rgba(*raster, 2, 4);
  const auto right = Rgba(*raster, 13, 4);
  EXPECT_GT(left[0], 240);
  EXPECT_LT(left[2], 20);
  EXPECT_LT(right[0], 20);
  EXPECT_GT(right[2], 240);
  // JPEG stores no alpha here, so the decoder has to fill in opaque.
  EXPECT_EQ(left[3], 255);
}

TEST(ImageCodecTest, PngRoundTripIsExactAndJpegRoundTripIsClose) {
  Raster r(5, 3);
  // The cast keeps the low byte, so i = 20 gives 260 - 256 = 4. Alpha bytes vary too and must
  // survive the PNG trip.
  for (std::size_t i = 0; i < r.pixels.size(); ++i)
    r.pixels[i] = static_cast<std::uint8_t>(i * 13);
  auto png = ImageCodec::EncodePng(r);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(ImageCodec::Detect(png), ImageFormat::Png);
  EXPECT_EQ(ImageCodec::Decode(png), r);

  Raster flat(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      auto* p = flat.at(x, y);
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
  }
  auto jpg = ImageCodec::EncodeJpeg(flat, 90);
  ASSERT_EQ(ImageCodec::Detect(jpg), ImageFormat::Jpeg);
  auto back = ImageCodec::Decode(jpg);
  ASSERT_TRUE(back);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(back->at(3, 3)[c], flat.at(3, 3)[c], 4);
}

TEST(ImageCodecTest, CorruptOrForeignBytesGiveAnErrorNotARaster) {
  const auto png = ReadFixture("pixels-4x2.png");
  const auto jpg = ReadFixture("halves-16x8.jpg");
  std::vector<std::uint8_t> pngBadCrc = png;
  // Flipping every bit guarantees that the byte really changes.
  pngBadCrc[pngBadCrc.size() / 2] ^= 0xFF;
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"png header only", {png.begin(), png.begin() + 16}},
      {"png cut in half", {png.begin(), png.begin() + png.size() / 2}},
      {"png damaged", pngBadCrc},
      {"jpeg header only", {jpg.begin(), jpg.begin() + 20}},
      {"jpeg cut in half", {jpg.begin(), jpg.begin() + jpg.size() / 2}},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(bytes, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  EXPECT_TRUE(ImageCodec::EncodePng(Raster{}).empty());
}

}  // namespace
}  // namespace engine
