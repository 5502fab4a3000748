/*
 * Serves the regular icon style: enum values are turned into names, and names are looked up in a
 * record that State obtains for the current world.
 */
#include "ui/style/FontAwesomeRegularHelper.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI {

namespace {
engine::PerWorld<IconLookup::Loaded> loaded;

// Every accessor goes through here, so whichever is called first brings about the loading.
IconLookup::Loaded& State() {
  return IconLookup::Load(loaded.Get(), FontAwesomeRegularHelper::fontName);
}
}  // namespace

std::shared_ptr<ImageData> FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum icon) {
  const auto index = static_cast<size_t>(icon);
  // The name table is indexed by the enum's value, so a value past its end gives null.
  if (index >= kFontAwesomeRegularEnumNames.size()) return nullptr;
  return GetIcon(IconLookup::Lower(kFontAwesomeRegularEnumNames[index]));
}

std::shared_ptr<ImageData> FontAwesomeRegularHelper::GetIcon(std::string_view name) {
  return IconLookup::GetIcon(State(), name);
}

std::shared_ptr<ImageData> FontAwesomeRegularHelper::GetRandomIcon() {
  return IconLookup::GetRandomIcon(State());
}

std::shared_ptr<engine::FontAsset> FontAwesomeRegularHelper::font() {
  return State().font;
}

std::shared_ptr<VectorImageSet> FontAwesomeRegularHelper::iconSet() {
  return State().iconSet;
}

}  // namespace Quorvanta::UI
