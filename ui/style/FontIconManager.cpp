/*
 * Loads icon sets and fonts by name from their resource folders, and keeps no copy of what it has
 * loaded.
 */
#include "ui/style/FontIconManager.h"

#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"
#include "engine/ui/text/FontAsset.h"

namespace Quorvanta::UI {

std::vector<std::string> FontIconManager::GetAllIconSetNames() {
  return engine::Resources::ListTexts(iconSetsFolder);
}

std::shared_ptr<VectorImageSet> FontIconManager::GetIconSet(std::string_view name,
                                                            std::string* error) {
  const auto text =
      engine::Resources::LoadText(std::string(iconSetsFolder) + std::string(name), error);
  if (!text) return nullptr;
  auto set = std::make_shared<VectorImageSet>();
  // A set that fails to parse is dropped, so callers do not see one that is half filled.
  if (!engine::FieldJson::FromJsonOverwrite(*text, *set, {}, error)) return nullptr;
  return set;
}

std::shared_ptr<engine::FontAsset> FontIconManager::GetIconFontAsset(std::string_view name) {
  // The error text is discarded; the caller gets just the pointer.
  std::string ignored;
  return engine::FontAsset::Load(std::string(fontsFolder) + std::string(name), &ignored);
}

std::shared_ptr<engine::FontAsset> FontIconManager::GetFont(std::string_view name) {
  std::string plain(name);
  // Removes the first " SDF", four characters with its space: "Icons SDF" is looked up as "Icons"
  // in the Editor folder.
  if (const auto at = plain.find(" SDF"); at != std::string::npos) plain.erase(at, 4);
  std::string ignored;
  return engine::FontAsset::Load(std::string(fontsFolder) + "Editor/" + plain, &ignored);
}

}  // namespace Quorvanta::UI
