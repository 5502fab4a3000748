/*
 * Finds brand icons by enum value or name; every lookup, and the font and icon set too, goes
 * through State, which keeps one loaded record per world.
 */
#include "ui/style/FontAwesomeBrandsHelper.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI {

namespace {
engine::PerWorld<IconLookup::Loaded> loaded;

IconLookup::Loaded& State() {
  // Load is called on each access, so callers need no separate loading step.
  return IconLookup::Load(loaded.Get(), FontAwesomeBrandsHelper::fontName);
}
}  // namespace

std::shared_ptr<ImageData> FontAwesomeBrandsHelper::GetIcon(FontAwesomeBrandsEnum icon) {
  const auto index = static_cast<size_t>(icon);
  // Catches values outside the enum; a negative one turns into a huge index.
  if (index >= kFontAwesomeBrandsEnumNames.size()) return nullptr;
  return GetIcon(IconLookup::Lower(kFontAwesomeBrandsEnumNames[index]));
}

std::shared_ptr<ImageData> FontAwesomeBrandsHelper::GetIcon(std::string_view name) {
  return IconLookup::GetIcon(State(), name);
}

std::shared_ptr<ImageData> FontAwesomeBrandsHelper::GetRandomIcon() {
  return IconLookup::GetRandomIcon(State());
}

std::shared_ptr<engine::FontAsset> FontAwesomeBrandsHelper::font() {
  return State().font;
}

std::shared_ptr<VectorImageSet> FontAwesomeBrandsHelper::iconSet() {
  return State().iconSet;
}

}  // namespace Quorvanta::UI
