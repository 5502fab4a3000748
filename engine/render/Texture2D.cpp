/*
 * Keeps a texture's pixels in memory, bottom row first, and converts them to and from rasters,
 * whose top row comes first. AssignRaster and ToRaster do the flipping, so loading and encoding go
 * through them. While the texture is readable, pixels_ holds width x height entries; Apply can
 * move them to unreadablePixels_, after which reads give defaults or nothing and writes are
 * ignored. Reinitialize and LoadImage make it readable again.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/render/ImageCodec.h"

namespace engine {

// Negative sizes become 0. The base is initialised first, so width_ and height_ are already set
// when pixels_ is sized.
Texture2D::Texture2D(int width, int height, bool mipChain)
    : Texture("", std::max(width, 0), std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_),
      mipChain_(mipChain) {}

Texture2D* Texture2D::Create(int width, int height, bool mipChain) {
  return NewObject<Texture2D>(width, height, mipChain);
}

Texture2D* Texture2D::FromRaster(const Raster& raster, bool mipChain) {
  auto* t = Create(raster.width, raster.height, mipChain);
  t->AssignRaster(raster);
  return t;
}

Texture2D* Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  auto raster = ImageCodec::Decode(bytes, error);
  if (!raster) return nullptr;
  return FromRaster(*raster);
}

void Texture2D::AssignRaster(const Raster& raster) {
  width_ = raster.width;
  height_ = raster.height;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32());
  for (int y = 0; y < height_; ++y) {
    // With height 4, y 0 takes raster row 3 and y 3 takes row 0.
    const int row = height_ - 1 - y;  // raster rows run from the top
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* p = raster.at(x, row);
      pixels_[static_cast<std::size_t>(y) * width_ + x] = Color32(p[0], p[1], p[2], p[3]);
    }
  }
}

Raster Texture2D::ToRaster() const {
  Raster raster(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const int row = height_ - 1 - y;
    for (int x = 0; x < width_; ++x) {
      const Color32& c = pixels_[static_cast<std::size_t>(y) * width_ + x];
      std::uint8_t* p = raster.at(x, row);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return raster;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (!readable_ || width_ == 0 || height_ == 0) return Color();
  // Coordinates outside the texture read the nearest edge pixel, whatever the wrap mode;
  // GetPixelBilinear relies on this.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Color(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!readable_ || width_ == 0 || height_ == 0) return Color();
  // Pixel centres lie at half positions, hence the 0.5. With width 4, u 0.5 gives fx 1.5: an even
  // mix of pixels 1 and 2. At u 0, fx is -0.5 and x0 is -1, which GetPixel clamps to 0.
  const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
  const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  // Unlike GetPixel, a position outside is ignored rather than clamped, so edge pixels are not
  // overwritten by mistake.
  if (!readable_ || !InRange(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = Color32(color);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (const auto& p : pixels_)
    out.emplace_back(p);
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  if (!readable_) return;
  // The count must match exactly; otherwise nothing is written.
  if (colors.size() != pixels_.size()) {
    Log::ErrorFormat("Texture2D.SetPixels: {0} colours for {1} pixels", colors.size(),
                     pixels_.size());
    return;
  }
  for (std::size_t i = 0; i < colors.size(); ++i)
    pixels_[i] = Color32(colors[i]);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (!readable_) return;
  if (colors.size() != pixels_.size()) {
    Log::ErrorFormat("Texture2D.SetPixels32: {0} colours for {1} pixels", colors.size(),
                     pixels_.size());
    return;
  }
  pixels_ = colors;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  (void)updateMipmaps;
  ++applyCount_;
  if (makeNoLongerReadable) {
    readable_ = false;
    // Moved rather than dropped, because uploadPixels() still has to give them to a renderer.
    unreadablePixels_ = std::move(pixels_);
    // A moved-from vector has no guaranteed content; clearing it makes GetPixels return an empty
    // list.
    pixels_.clear();
  }
}

bool Texture2D::Reinitialize(int width, int height) {
  if (width < 0 || height < 0) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, Color32());
  // The old picture is released, since uploadPixels() reads pixels_ again.
  unreadablePixels_.clear();
  readable_ = true;
  return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
  auto raster = ImageCodec::Decode(bytes, error);
  // Nothing has been changed yet, so a failed decode leaves the old picture in place.
  if (!raster) return false;
  AssignRaster(*raster);
  readable_ = true;
  ++applyCount_;
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  // ToRaster indexes pixels_ without checking, and pixels_ is empty once the texture is
  // unreadable.
  if (!readable_) return {};
  return ImageCodec::EncodePng(ToRaster());
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  if (!readable_) return {};
  return ImageCodec::EncodeJpeg(ToRaster(), quality);
}

int Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  // The longer side decides, halved and rounded down to 1: 8 gives 4 levels (8, 4, 2, 1), 5 gives
  // 3 (5, 2, 1). An empty texture counts as 1.
  int size = std::max(width_, height_);
  int levels = 1;
  while (size > 1) {
    size /= 2;
    ++levels;
  }
  return levels;
}

}  // namespace engine
