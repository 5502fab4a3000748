#pragma once

#include <string>

#include "resource_ui/bar/ResourceBarData.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarMenuView;

// A bar button whose switch opens a pop-up list of options above it instead of windows.
class ResourceBarMenuData : public ResourceBarButtonData {
 public:
  ResourceBarMenuData() = default;
  explicit ResourceBarMenuData(const std::string& text) : ResourceBarButtonData(text) {}
  explicit ResourceBarMenuData(const UIData& data) : ResourceBarButtonData(data) {}
  using UIData::Draw;

  // The stored label as written (never translated, never an option's): trimmed, tabs as
  // three spaces, "Label" when missing or empty.
  std::string label() const override;
  void label(const std::string& text) override;
  ResourceBarMenuView* menuView() const;
  // Marks the menu's authoring entry; also the menu's icon without an icon URL.
  static std::shared_ptr<ImageData> icon();
  // The icon URL's sprite, or the static icon without a URL (or with an empty sprite); a
  // sprite that does not load delivers nothing.
  void GetIconImageData(IconCallback callback) const override;
  // Creates the menu view from the "ResourceUI/ResourceBarMenu" builder, then queues the
  // options into its list.
  void Draw() override;

 protected:
  // Draws with the view that `makeView` takes (or adds) on the made object.
  using ViewMaker = ResourceBarMenuView* (*)(engine::SceneObject& made);
  void DrawMenu(ViewMaker makeView);
};

}  // namespace Quorvanta::UI::ResourceUI
