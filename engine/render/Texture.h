/*
 * Common base of textures, holding size and sampling settings but no pixels. The size is read-only
 * from outside; derived classes must change it together with their pixels.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// What every texture has: a size and how it is sampled.
class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;
  int anisoLevel = 1;

 protected:
  // Protected, so a Texture exists only as part of a derived class.
  Texture(std::string name, int width, int height)
      : Object(std::move(name)), width_(width), height_(height) {}
  Texture(const Texture&) = default;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
