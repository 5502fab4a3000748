#pragma once

#include <string>

#include "resource_ui/bar/ResourceBarMenuData.h"
#include "resource_ui/bar/ResourceBarMenuView.h"

namespace Quorvanta::UI::ResourceUI {

// An authored toolbox: a bar menu whose options the author chooses. Drawing it switches
// the bar's own toolbox panel off for the rest of the scenario.
class ResourceBarToolboxMenuData : public ResourceBarMenuData {
 public:
  ResourceBarToolboxMenuData() = default;
  explicit ResourceBarToolboxMenuData(const std::string& text) : ResourceBarMenuData(text) {}
  explicit ResourceBarToolboxMenuData(const UIData& data) : ResourceBarMenuData(data) {}
  using UIData::Draw;

  static std::shared_ptr<ImageData> icon();
  // As a menu's, with the toolbox's own glyph.
  void GetIconImageData(IconCallback callback) const override;
  void Draw() override;
};

class ResourceBarToolboxMenuView : public ResourceBarMenuView {
 public:
  QV_CLONEABLE(ResourceBarToolboxMenuView)
  // The bar's authoring entry "Toolbox": a new toolbox menu labelled "Toolbox" under the
  // bar's record, drawn at once.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);
};

}  // namespace Quorvanta::UI::ResourceUI
