/*
 * Lends out textures from a per-world list, matching on size, depth and format. A request reuses a
 * free match or makes a new texture, and a release only clears the in-use flag, so the texture
 * stays in the list for later.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/PerWorld.h"

namespace engine {

namespace {

struct Entry {
  Ref<RenderTexture> texture;
  bool inUse = false;
};

struct Pool {
  std::vector<Entry> entries;
  size_t created = 0;
};

PerWorld<Pool> pool;

}  // namespace

RenderTexture* RenderTexturePool::GetTemporary(int width, int height, int depth,
                                               RenderTextureFormat format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  auto& entries = pool->entries;
  // Entries whose texture was destroyed go first, because the loop below dereferences each one
  // without a null check.
  std::erase_if(entries, [](const Entry& e) { return !e.texture; });
  for (Entry& e : entries) {
    RenderTexture* t = e.texture.get();
    if (!e.inUse && t->width() == width && t->height() == height && t->depth() == depth &&
        t->format == format) {
      e.inUse = true;
      // The last holder may have released the picture. If not, Create leaves the old pixels in
      // place, so callers must not expect a blank texture.
      t->Create();
      return t;
    }
  }
  RenderTexture* texture = RenderTexture::Create(width, height, depth);
  texture->format = format;
  texture->Create();
  entries.push_back({texture, true});
  ++pool->created;
  return texture;
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture) {
  for (Entry& e : pool->entries)
    if (e.texture.get() == texture) e.inUse = false;
}

size_t RenderTexturePool::activeCount() {
  return static_cast<size_t>(std::count_if(pool->entries.begin(), pool->entries.end(),
                                           [](const Entry& e) { return e.texture && e.inUse; }));
}

size_t RenderTexturePool::createdCount() {
  return pool->created;
}

}  // namespace engine
