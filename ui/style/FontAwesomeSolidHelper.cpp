/*
 * Gives access to the solid icons, their font and their icon set, all taken from one record per
 * world that passes through IconLookup::Load on each use.
 */
#include "ui/style/FontAwesomeSolidHelper.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI {

namespace {
engine::PerWorld<IconLookup::Loaded> loaded;

IconLookup::Loaded& State() {
  return IconLookup::Load(loaded.Get(), FontAwesomeSolidHelper::fontName);
}
}  // namespace

std::shared_ptr<ImageData> FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum icon) {
  // The unsigned index lets one comparison reject negative values as well as those too large.
  const auto index = static_cast<size_t>(icon);
  if (index >= kFontAwesomeSolidEnumNames.size()) return nullptr;
  // The lookup key is the enumerator's name in lower case, handed to the overload by name.
  return GetIcon(IconLookup::Lower(kFontAwesomeSolidEnumNames[index]));
}

std::shared_ptr<ImageData> FontAwesomeSolidHelper::GetIcon(std::string_view name) {
  return IconLookup::GetIcon(State(), name);
}

std::shared_ptr<ImageData> FontAwesomeSolidHelper::GetRandomIcon() {
  return IconLookup::GetRandomIcon(State());
}

std::shared_ptr<engine::FontAsset> FontAwesomeSolidHelper::font() {
  return State().font;
}

std::shared_ptr<VectorImageSet> FontAwesomeSolidHelper::iconSet() {
  return State().iconSet;
}

}  // namespace Quorvanta::UI
