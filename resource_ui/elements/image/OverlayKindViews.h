#pragma once

#include <memory>
#include <string>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace engine {
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The next quarter turn after `degrees`: 0, 90, 180, 270, then 0 again.
float NextQuarterTurn(float degrees);

// Shows a text overlay: the record's label stretched over the overlay, sized between 6 and
// 12 points, in the "Labels" layer.
class TextOverlayElementView : public OverlayElementView {
 public:
  QV_CLONEABLE(TextOverlayElementView)
  static constexpr const char* kLayer = "Labels";
  static constexpr const char* kTextRoute = "Text";
  static constexpr const char* kLegacyContent = "content";
  static constexpr float kMinFontSize = 6.0f;
  static constexpr float kMaxFontSize = 12.0f;

  engine::Ref<engine::Text> text;

  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  // Header, "Edit Label", "Rotate label", "Set color", "Delete".
  OptionDataList EditorOptions() override;
  std::string layer() const override { return kLayer; }
  void SetColor(const engine::Color& color) override;
  // The text's next quarter turn, stored in "overlayRotation".
  void RotateText();

  // "Text Overlay Element": adds a new empty text overlay under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  void RemapRefs(const engine::RefRemap& remap) override;
};

// Shows a glyph overlay; the diagrams' icon kinds put their glyph in through LoadIcon.
class IconOverlayElementView : public OverlayElementView {
 public:
  IconOverlayElementView() = default;
  IconOverlayElementView(const IconOverlayElementView& other);
  QV_CLONEABLE(IconOverlayElementView)
  static constexpr const char* kIconRoute = "Icon";
  static constexpr float kMinFontSize = 10.0f;
  static constexpr float kMaxFontSize = 1000.0f;

  engine::Ref<engine::Text> icon;
  // Raised by the icon kinds that report their moves; never by this view.
  engine::EngineEvent<> onMove;

  void Draw(std::shared_ptr<UIData> record) override;
  // Header, "Rotate image", "Duplicate", "Delete".
  OptionDataList EditorOptions() override;
  // The placement, then the icon's rotation again from "overlayRotation".
  void SetOverlayPosition() override;
  virtual void LoadIcon() {}
  // The icon's next quarter turn, stored in "overlayRotation".
  virtual void RotateImage();

  void RemapRefs(const engine::RefRemap& remap) override;
};

// Shows a sprite overlay: a picture rectangle below the other overlays of its layer; a
// plain rectangle while it shows no picture.
class SpriteOverlayElementView : public OverlayElementView {
 public:
  QV_CLONEABLE(SpriteOverlayElementView)
  static constexpr const char* kImageRoute = "Image";

  engine::Ref<engine::RawImage> image;

  void Draw(std::shared_ptr<UIData> record) override;
  // Header, "Set image URL", "Rotate image", "Delete".
  OptionDataList EditorOptions() override;
  // Fetches the picture at "url" into the image; an empty address shows none. A picture
  // that arrives once the address changed or the view is gone is dropped.
  virtual void LoadImage();
  // The image's next quarter turn, stored in "rotation".
  void RotateImage();
  void ShowImageURLPrompt();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  std::string loadingAddress_;
};

}  // namespace Quorvanta::UI::ResourceUI
