#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "resource_ui/bar/ResourceBarButtonView.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Quorvanta::UI {
class OptionData;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarMenuOptionView;

// The view of a bar menu: the bar button, and above it a pop-up list of options with a
// header and a Close button that grows open and shrinks shut.
class ResourceBarMenuView : public ResourceBarButtonView {
 public:
  QV_CLONEABLE(ResourceBarMenuView)

  static constexpr const char* kTemplate = "ResourceUI/ResourceBarMenu";
  static constexpr const char* menuWindowRoute = "MenuWindow";
  static constexpr const char* scrollViewRoute = "MenuWindow/ScrollView";
  static constexpr const char* headerRoute = "MenuWindow/Header";
  static constexpr const char* headerSpriteRoute = "MenuWindow/Header/Icon (Sprite)";
  static constexpr const char* headerGlyphRoute = "MenuWindow/Header/Icon (Glyph)";
  static constexpr const char* headerTextRoute = "MenuWindow/Header/Text";
  static constexpr const char* closeRoute = "MenuWindow/Header/Close";
  // A menu button is 4 narrower than a plain one beside its caption.
  static constexpr float kIconWidth = 63.0f;
  static constexpr float kAddButtonHeight = 60.0f;

  engine::Ref<engine::RectTransform> menuWindow;
  engine::Ref<engine::CanvasGroup> menuWindowGroup;
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Ref<engine::RectTransform> header;
  engine::Ref<engine::Text> headerText;
  engine::Ref<engine::Image> headerSprite;
  engine::Ref<FontIcon> headerGlyph;
  engine::Ref<engine::Button> closeButton;
  // The "Add Menu Option" button of admin edit mode, once made.
  engine::Ref<engine::Button> addButton;
  std::vector<int32_t> activeTweens;
  engine::Vector2 popupContentSize{0.0f, 0.0f};

  // Registers the menu and option templates once.
  static void RegisterTemplate();
  // The bar's authoring entry "Menu": a new menu under the bar's record, drawn at once.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  using ResourceBarButtonView::SetIcon;
  // The button's icon, and the header's by the same rule (glyph, sprite or none).
  void SetIcon(std::shared_ptr<ImageData> image) override;
  void OnAdminEditMode(bool adminEditMode) override;
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override;
  using UIView::minWidth;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  using ResourceBarButtonView::Toggle;
  // Opens (0.8 s) or closes (0.5 s) the pop-up from where it stands.
  void Toggle(bool isOn) override;
  // Lays the pop-up out again and grows or shrinks it to the new open height in 0.5 s.
  void Resize();
  void Hide() { Toggle(false); }
  bool isOpen() const;

  // The drawn child views that are options, in child order; the emulation bot reads it.
  std::vector<ResourceBarMenuOptionView*> childMenuOptions() const;
  // The option views whose objects are active.
  std::vector<ResourceBarMenuOptionView*> activeOptions() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDisable() override;

 private:
  // Refreshes every option's highlight, lays out and returns the clamped open height.
  float PrepareLayout();
  void SetOptionsInteractable(bool interactable);
};

}  // namespace Quorvanta::UI::ResourceUI
