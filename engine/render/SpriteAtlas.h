#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A named sheet of sprites: one texture and the sprites cut from it, in order. An atlas
// is the resource "Sprites/<name>.json": {"name", "texture" (resource path of the
// picture), "sprites": [{"name", "x", "y", "width", "height"}, ...]}, each rectangle in
// pixels from the picture's top-left corner.
class SpriteAtlas {
 public:
  // The atlas of that name, loaded on first use and kept while its texture lives. Null,
  // logged once per name and resource folder, when it is missing or does not read.
  static std::shared_ptr<SpriteAtlas> Find(std::string_view name);
  // Reads an atlas document; its texture comes from the resources. Sprites whose
  // rectangle lies outside the picture are left out (logged).
  static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  Texture2D* texture() const { return texture_.get(); }
  int32_t spriteCount() const { return static_cast<int32_t>(sprites_.size()); }
  // Null when no sprite has that name, or the index is out of range.
  Sprite* GetSprite(std::string_view name) const;
  Sprite* GetSprite(int32_t index) const;

 private:
  struct Entry {
    std::string name;
    Ref<Sprite> sprite;
  };
  std::string name_;
  Ref<Texture2D> texture_;
  std::vector<Entry> sprites_;
};

}  // namespace engine
