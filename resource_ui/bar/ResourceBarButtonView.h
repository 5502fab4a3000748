#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "resource_ui/views/UIView.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace Quorvanta::UI {
class FontIcon;
class ImageData;
}  // namespace Quorvanta::UI

namespace Quorvanta::UI::ResourceUI {

// The view of a resource bar button: an on/off switch with an icon and a caption under
// it, which shows its child windows while on and hides them while off.
class ResourceBarButtonView : public UIView {
 public:
  QV_CLONEABLE(ResourceBarButtonView)

  // The code-built template of a bar button.
  static constexpr const char* kTemplate = "ResourceUI/ResourceBarButton";
  // Room for the icon and the margins beside the caption.
  static constexpr float kIconWidth = 67.0f;

  engine::Ref<engine::CanvasGroup> iconCanvasGroup;
  engine::Ref<engine::Image> spriteIcon;
  engine::Ref<FontIcon> fontIcon;
  engine::Ref<engine::Text> tooltip;

  // Registers the button template once.
  static void RegisterTemplate();
  // The parts of a button's face on `root`: its switch, the frame, the icon column and the
  // caption, each at its child path. The caption's box leaves `sideRoom` of the face's width
  // to the icon column and the right inset: the room the view adds to its caption's width.
  static void BuildFace(engine::SceneObject& root, float sideRoom = kIconWidth);
  // The caption of a label: its words over up to three lines.
  static std::string Caption(const std::string& label);

  engine::Toggle* toggleControl() const { return toggle.get(); }
  // The private switch member, for its registration by name.
  static constexpr auto ToggleField() { return &ResourceBarButtonView::toggle; }

  // Binds the switch of its own object and the icon and caption parts; every change of
  // the switch runs Toggle with the new value.
  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  // Asks the record for its icon and shows what arrives.
  void SetIcon() override;
  // A glyph shows in the glyph part, a sprite in the sprite part, each part active only
  // for its kind; none hides both.
  virtual void SetIcon(std::shared_ptr<ImageData> image);
  float minWidth() const override;
  using UIView::minWidth;
  // Flips the switch.
  void Toggle();
  // Sets the switch to `isOn` when it differs (its change handler runs Toggle again),
  // then opens or closes every child window.
  virtual void Toggle(bool isOn);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // The switch; the emulation bot reads it by this name.
  engine::Ref<engine::Toggle> toggle;
};

}  // namespace Quorvanta::UI::ResourceUI
