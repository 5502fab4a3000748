/*
 * Serves icons of one icon font by enum member, by name or at random, each lookup going through
 * State(), which hands the shared font and set to IconLookup.
 */
#include "ui/style/WiringDiagramIconsHelper.h"

#include "engine/runtime/PerWorld.h"
#include "ui/style/FontIconManager.h"

namespace Quorvanta::UI {

namespace {
engine::PerWorld<IconLookup::Loaded> loaded;

IconLookup::Loaded& State() {
  auto& state = loaded.Get();
  // The set's font ships under its display name, "Wiring Diagram Icons SDF".
  if (!state.tried)
    state.font = FontIconManager::GetIconFontAsset(WiringDiagramIconsHelper::fontFile);
  // The set goes by fontName, spelled differently from the fontFile used above, so the two
  // constants can't be swapped.
  return IconLookup::Load(state, WiringDiagramIconsHelper::fontName);
}
}  // namespace

std::shared_ptr<ImageData> WiringDiagramIconsHelper::GetIcon(WiringDiagramIconsEnum icon) {
  // As size_t a negative value becomes huge, so the single check below rejects both ends of the
  // range.
  const auto index = static_cast<size_t>(icon);
  if (index >= kWiringDiagramIconsEnumNames.size()) return nullptr;
  return GetIcon(IconLookup::Lower(kWiringDiagramIconsEnumNames[index]));
}

std::shared_ptr<ImageData> WiringDiagramIconsHelper::GetIcon(std::string_view name) {
  return IconLookup::GetIcon(State(), name);
}

std::shared_ptr<ImageData> WiringDiagramIconsHelper::GetRandomIcon() {
  return IconLookup::GetRandomIcon(State());
}

std::shared_ptr<engine::FontAsset> WiringDiagramIconsHelper::font() {
  return State().font;
}

std::shared_ptr<VectorImageSet> WiringDiagramIconsHelper::iconSet() {
  return State().iconSet;
}

}  // namespace Quorvanta::UI
