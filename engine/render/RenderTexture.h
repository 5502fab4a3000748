#pragma once

#include <cstdint>

#include "engine/render/Raster.h"
#include "engine/render/Texture.h"

namespace engine {

// Pixel layouts of a render texture.
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, R8 = 16 };

// A texture that cameras render into. Its picture is the raster the renderer last wrote
// (transparent black until then).
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24);

  static RenderTexture* Create(int width, int height, int depth = 24);

  int depth() const { return depth_; }
  int antiAliasing = 1;
  RenderTextureFormat format = RenderTextureFormat::ARGB32;

  // Allocates the picture; true when it exists afterwards.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  // Changes the size; a created texture is released first.
  void Resize(int width, int height);

  const Raster& contents() const { return contents_; }
  // Written by the renderer.
  void SetContents(Raster raster);
  // Counts the pictures written, so that a renderer sampling it re-uploads a new one.
  uint64_t contentsVersion() const { return contentsVersion_; }

 private:
  int depth_;
  bool created_ = false;
  Raster contents_;
  uint64_t contentsVersion_ = 0;
};

}  // namespace engine
