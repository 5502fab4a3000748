#pragma once

#include <cstdint>

#include "engine/render/Raster.h"
#include "engine/render/Texture.h"

namespace engine {

// Pixel layouts of a render texture.
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, R8 = 16 };

// A texture that cameras render into. Its picture is the raster the renderer last wrote
// (transparent black until then). A picture the renderer drew on the GPU stays there, where
// it is sampled, and is read back into `contents()` only when that is first asked for.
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

  // The picture on the CPU; a picture drawn on the GPU is read back here on first call.
  const Raster& contents() const;
  // Written by the renderer.
  void SetContents(Raster raster);
  // The renderer drew a new picture on the GPU, which it keeps there.
  void MarkDrawnOnGpu();
  // Whether the latest picture lives on the GPU (the renderer samples it there).
  bool drawnOnGpu() const { return onGpu_; }
  // Counts the pictures written, so that a renderer sampling it re-uploads a new one.
  uint64_t contentsVersion() const { return contentsVersion_; }

  // Reads the GPU picture of a render texture into `out` (rows from the top); false when
  // there is none. The renderer sets it.
  using GpuReader = bool (*)(const RenderTexture& texture, Raster& out);
  static void SetGpuReader(GpuReader reader);

 private:
  int depth_;
  bool created_ = false;
  bool onGpu_ = false;
  mutable bool readPending_ = false;
  mutable Raster contents_;
  uint64_t contentsVersion_ = 0;
};

}  // namespace engine
