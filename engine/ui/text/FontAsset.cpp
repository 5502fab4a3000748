/*
 * Turns a resource path into a new font handle on each call; only the file's location is recorded.
 */
#include "engine/ui/text/FontAsset.h"

#include "engine/scene/Resources.h"

namespace engine {

std::shared_ptr<FontAsset> FontAsset::Load(std::string_view path, std::string* error) {
  auto file = Resources::Locate(path, error);
  if (!file) return nullptr;
  auto font = std::make_shared<FontAsset>();
  font->path = std::string(path);
  font->file = *file;
  return font;
}

}  // namespace engine
