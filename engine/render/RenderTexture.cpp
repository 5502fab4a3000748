/*
 * Tracks a render texture's picture, which may be on the CPU, on the GPU, or on the GPU awaiting a
 * read back. SetContents and MarkDrawnOnGpu each record a new picture and raise the version, while
 * contents() fetches a GPU picture at most once per draw through the installed reader.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/ObjectTable.h"

namespace engine {

namespace {

RenderTexture::GpuReader& Reader() {
  static RenderTexture::GpuReader reader = nullptr;
  return reader;
}

}  // namespace

void RenderTexture::SetGpuReader(GpuReader reader) {
  Reader() = reader;
}

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture("", std::max(width, 0), std::max(height, 0)), depth_(depth) {}

RenderTexture* RenderTexture::Create(int width, int height, int depth) {
  return NewObject<RenderTexture>(width, height, depth);
}

bool RenderTexture::Create() {
  if (width_ <= 0 || height_ <= 0) return false;
  // Creating again keeps the existing picture; only a released or new texture gets a blank one.
  if (!created_) contents_ = Raster(width_, height_);
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  created_ = false;
  onGpu_ = false;
  readPending_ = false;
  contents_ = Raster();
}

void RenderTexture::Resize(int width, int height) {
  Release();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

void RenderTexture::SetContents(Raster raster) {
  width_ = raster.width;
  height_ = raster.height;
  contents_ = std::move(raster);
  onGpu_ = false;
  readPending_ = false;
  ++contentsVersion_;
  created_ = true;
}

void RenderTexture::MarkDrawnOnGpu() {
  onGpu_ = true;
  readPending_ = true;
  ++contentsVersion_;
  created_ = true;
}

const Raster& RenderTexture::contents() const {
  if (readPending_) {
    // Cleared before the read, so a failed read is not retried until the next GPU draw and the
    // earlier raster is returned.
    readPending_ = false;
    Raster read;
    if (Reader() != nullptr && Reader()(*this, read)) contents_ = std::move(read);
  }
  return contents_;
}

}  // namespace engine
