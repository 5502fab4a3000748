#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A picture as plain data: width by height RGBA pixels, 8 bits per channel, straight
// (not premultiplied) alpha, rows from the top. Every image path of the engine (codecs,
// textures, captures) reads and writes it.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Raster() = default;
  Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t stride() const { return static_cast<std::size_t>(width) * 4; }
  std::uint8_t* at(int x, int y) { return pixels.data() + y * stride() + x * 4u; }
  const std::uint8_t* at(int x, int y) const { return pixels.data() + y * stride() + x * 4u; }

  bool operator==(const Raster&) const = default;
};

}  // namespace engine
