#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "resource_ui/views/UIView.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI {
class ImageData;
class MaterialImage;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarMenuView;

// One entry of a bar menu: a button with a picture (or the template's placeholder glyph)
// and a translated caption, highlighted while it is current.
class ResourceBarMenuOptionView : public UIView {
 public:
  QV_CLONEABLE(ResourceBarMenuOptionView)

  static constexpr const char* kTemplate = "ResourceUI/ResourceBarMenuOption";
  static constexpr const char* backgroundRoute = "Background Image";
  static constexpr const char* contentRoute = "Content";
  static constexpr const char* imageRoute = "Content/Image";
  static constexpr const char* placeholderRoute = "Content/Placeholder";
  static constexpr const char* textRoute = "Content/Text";
  static constexpr float kHeight = 60.0f;
  static constexpr float kPadding = 5.0f;

  engine::Ref<MaterialImage> background;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> placeholder;
  bool isNestedOption = false;

  // Registers the option template once.
  static void RegisterTemplate();
  // The private parts, for their registration by name.
  static constexpr auto TextField() { return &ResourceBarMenuOptionView::text; }
  static constexpr auto ButtonField() { return &ResourceBarMenuOptionView::button; }
  engine::Text* textPart() const { return text.get(); }
  engine::Button* buttonPart() const { return button.get(); }

  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  void SetIcon() override;
  // Sprite data: the image shows it and the placeholder hides; otherwise the image shows
  // no sprite and the template's placeholder glyph shows.
  virtual void SetIcon(std::shared_ptr<ImageData> icon);
  void OnAdminEditMode(bool adminEditMode) override;
  float minWidth() const override;
  float minHeight() const override { return kHeight; }
  using UIView::minHeight;
  using UIView::minWidth;

  virtual bool isCurrentOption() const { return false; }
  // Runs on a click: closes the enclosing menu.
  virtual void OnClick();
  // Highlight 1 while current, else Grey when nested, else Primary 1; then lays itself
  // out and refreshes its child options.
  virtual void IsCurrentOption();
  bool interactable() const;
  void interactable(bool value);
  // The menu view among the option's parents, or null.
  ResourceBarMenuView* parentMenu() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // Read by the emulation bot by name.
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> button;
};

// A foldable group of options.
class ResourceBarMenuSectionView : public ResourceBarMenuOptionView {
 public:
  QV_CLONEABLE(ResourceBarMenuSectionView)

  static constexpr const char* foldoutRoute = "Foldout";

  engine::Ref<engine::RectTransform> foldoutContainer;
  engine::Ref<engine::CanvasGroup> foldoutGroup;
  bool foldout = false;
  engine::Vector2 foldoutContentSize{0.0f, 0.0f};

  void Draw(std::shared_ptr<UIData> record) override;
  // Entering admin edit mode unfolds a folded section.
  void OnAdminEditMode(bool adminEditMode) override;
  float minWidth() const override;
  float minHeight() const override;
  using UIView::minHeight;
  using UIView::minWidth;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  bool isCurrentOption() const override { return foldout; }
  // Folds or unfolds; the menu stays open and resizes.
  void OnClick() override;
  void IsCurrentOption() override;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void ApplyFoldout();
};

class ResourceBarMenuActionObjectOptionView : public ResourceBarMenuOptionView {
 public:
  QV_CLONEABLE(ResourceBarMenuActionObjectOptionView)
  bool isCurrentOption() const override;
  // Raises the action object's event by name, then closes the menu.
  void OnClick() override;
};

class ResourceBarMenuToolOptionView : public ResourceBarMenuOptionView {
 public:
  QV_CLONEABLE(ResourceBarMenuToolOptionView)
  // Only a registered tool can be current: an option without one never is.
  bool isCurrentOption() const override;
  // Takes up or puts away the tool, then closes the menu.
  void OnClick() override;
};

}  // namespace Quorvanta::UI::ResourceUI
