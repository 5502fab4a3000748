/*
 * Loads sprite sheets described in JSON and caches them by resource folder and name. Find answers
 * from the cache or reads the document and passes it to FromJson, which decodes the picture and
 * cuts one Sprite per valid entry. A fault in the document or picture fails the whole atlas, while
 * a bad sprite entry costs only that sprite. Sprites keep the document's order, which is what an
 * index refers to.
 */
#include "engine/render/SpriteAtlas.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Loaded atlases (null for those that did not load) by resource folder and name.
std::map<std::string, std::shared_ptr<SpriteAtlas>>& Cache() {
  static std::map<std::string, std::shared_ptr<SpriteAtlas>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Find(std::string_view name) {
  // The folder is part of the key, so changing the resource root does not return an atlas, or a
  // remembered miss, from the old one.
  const std::string key = Resources::root().string() + '\n' + std::string(name);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) {
    // A miss stays a miss; a hit lasts while its texture does (a world reset ends it).
    if (it->second == nullptr || it->second->texture() != nullptr) return it->second;
  }
  std::string error;
  std::shared_ptr<SpriteAtlas> atlas;
  // Separators are refused so that a name cannot lead into another folder.
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos) {
    error = "not an atlas name";
  } else if (const auto text =
                 Resources::LoadText("Sprites/" + std::string(name) + ".json", &error)) {
    atlas = FromJson(*text, &error);
  }
  if (atlas == nullptr) Log::Warning("SpriteAtlas \"" + std::string(name) + "\": " + error);
  // Stores failures as null too, which is why the warning above is logged once per key; it also
  // replaces an atlas whose texture has gone.
  cache[key] = atlas;
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view json, std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::shared_ptr<SpriteAtlas>();
  };
  // With exceptions turned off, malformed text gives a discarded value, which the object check
  // then turns down.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) return fail("the atlas is not a JSON object");
  const auto texturePath = doc.find("texture");
  const auto sprites = doc.find("sprites");
  if (texturePath == doc.end() || !texturePath->is_string()) return fail("no \"texture\" path");
  if (sprites == doc.end() || !sprites->is_array()) return fail("no \"sprites\" list");
  std::string why;
  const auto bytes = Resources::LoadBytes(texturePath->get<std::string>(), &why);
  if (!bytes) return fail(why);
  Texture2D* texture = Texture2D::Decode(*bytes, &why);
  if (texture == nullptr) return fail(why);

  auto atlas = std::make_shared<SpriteAtlas>();
  if (const auto n = doc.find("name"); n != doc.end() && n->is_string()) atlas->name_ = *n;
  atlas->texture_ = texture;
  const int64_t width = texture->width(), height = texture->height();
  for (const nlohmann::json& s : *sprites) {
    // Accepts JSON integers only: 16 is read, 16.0 and "16" are not.
    auto number = [&s](const char* key, int64_t& into) {
      const auto it = s.is_object() ? s.find(key) : s.end();
      if (it == s.end() || !it->is_number_integer()) return false;
      into = it->get<int64_t>();
      return true;
    };
    int64_t x = 0, y = 0, w = 0, h = 0;
    const auto n = s.is_object() ? s.find("name") : s.end();
    const bool read = n != s.end() && n->is_string() && number("x", x) && number("y", y) &&
                      number("width", w) && number("height", h);
    // Compared by subtraction because x + w could overflow for huge values. In a picture 64 wide,
    // w 24 allows x up to 40. Rect y below is flipped: height 100, y 10, h 20 gives 70.
    if (!read || x < 0 || y < 0 || w <= 0 || h <= 0 || x > width - w || y > height - h) {
      Log::Warning("SpriteAtlas \"" + atlas->name_ + "\": sprite " + s.dump() +
                   " is not a rectangle inside the picture");
      continue;
    }
    // The picture's rows go upwards; the document's go downwards.
    const Rect rect(static_cast<float>(x), static_cast<float>(height - y - h),
                    static_cast<float>(w), static_cast<float>(h));
    Sprite* sprite = Sprite::Create(texture, rect, Vector2(0.5f, 0.5f));
    // Create names the sprite after the texture, so its own name is set here.
    sprite->name(n->get<std::string>());
    atlas->sprites_.push_back({n->get<std::string>(), sprite});
  }
  return atlas;
}

// Where names repeat, the first in document order wins.
Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const Entry& e : sprites_) {
    if (e.name == name) return e.sprite.get();
  }
  return nullptr;
}

Sprite* SpriteAtlas::GetSprite(int32_t index) const {
  if (index < 0 || index >= spriteCount()) return nullptr;
  return sprites_[static_cast<size_t>(index)].sprite.get();
}

}  // namespace engine
