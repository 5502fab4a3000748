#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Raster.h"
#include "engine/render/Texture.h"

namespace engine {

// A texture with RGBA pixels kept on the CPU. Pixel (0, 0) is the bottom-left corner;
// rows go upwards, as texture coordinates do. SetPixel(s) change the pixels at once;
// Apply counts the uploads a renderer would make.
class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height, bool mipChain = true);

  static Texture2D* Create(int width, int height, bool mipChain = true);
  // A texture holding the picture (top row first in the raster).
  static Texture2D* FromRaster(const Raster& raster, bool mipChain = true);
  // A decoded PNG or JPEG image; null and an error text when it does not decode.
  static Texture2D* Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

  Color GetPixel(int x, int y) const;
  // Bilinear sample at texture coordinates (u, v) in 0..1, clamped.
  Color GetPixelBilinear(float u, float v) const;
  void SetPixel(int x, int y, const Color& color);
  // All pixels, row by row from the bottom.
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& colors);
  std::vector<Color32> GetPixels32() const { return pixels_; }
  void SetPixels32(const std::vector<Color32>& colors);
  // Counts an upload; makeNoLongerReadable drops the CPU pixels as a build would.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  int applyCount() const { return applyCount_; }
  bool isReadable() const { return readable_; }
  // Resizes; the pixels become transparent black.
  bool Reinitialize(int width, int height);

  // Replaces size and pixels with a decoded PNG or JPEG; false (texture unchanged) when
  // the bytes do not decode.
  bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
  // The pixels as a raster (top row first).
  Raster ToRaster() const;

  int mipmapCount() const;

  // The pixels a renderer uploads: kept for it when the texture was made unreadable.
  const std::vector<Color32>& uploadPixels() const {
    return readable_ ? pixels_ : unreadablePixels_;
  }

 private:
  bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void AssignRaster(const Raster& raster);

  std::vector<Color32> pixels_;
  std::vector<Color32> unreadablePixels_;
  bool mipChain_ = true;
  bool readable_ = true;
  int applyCount_ = 0;
};

}  // namespace engine
