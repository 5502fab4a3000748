#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Raster.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG (libpng) and JPEG (TurboJPEG) to and from rasters, in memory. Input that is not
// a whole, valid image gives no raster and an error text, never a crash.
class ImageCodec {
 public:
  ImageCodec() = delete;

  // Images larger than this on either side are refused.
  static constexpr int kMaxDimension = 16384;

  static ImageFormat Detect(std::span<const std::uint8_t> bytes);
  // PNG or JPEG, by content.
  static std::optional<Raster> Decode(std::span<const std::uint8_t> bytes,
                                      std::string* error = nullptr);
  static std::optional<Raster> DecodePng(std::span<const std::uint8_t> bytes,
                                         std::string* error = nullptr);
  static std::optional<Raster> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                          std::string* error = nullptr);

  // Empty on failure.
  static std::vector<std::uint8_t> EncodePng(const Raster& raster, std::string* error = nullptr);
  // quality 1..100; alpha is dropped.
  static std::vector<std::uint8_t> EncodeJpeg(const Raster& raster, int quality = 75,
                                              std::string* error = nullptr);
};

}  // namespace engine
