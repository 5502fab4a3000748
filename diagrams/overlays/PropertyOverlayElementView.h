#pragma once

#include <memory>

#include "diagrams/overlays/PropertyBinding.h"
#include "resource_ui/elements/image/OverlayKindViews.h"

namespace Quorvanta::UI::ResourceUI {

class PropertyDialOverlayElementData;

// Shows the value overlay: the label with the followed property's value in place of "{0}";
// the label as written while no property is followed.
class PropertyOverlayElementView : public TextOverlayElementView {
 public:
  PropertyOverlayElementView() = default;
  PropertyOverlayElementView(const PropertyOverlayElementView& other)
      : TextOverlayElementView(other) {}
  QV_CLONEABLE(PropertyOverlayElementView)

  PropertyBinding binding;

  void Draw(std::shared_ptr<UIData> record) override;
  // Follows the record's property of the resolved node.
  void UpdateProperty();
  // Shows the property's present value in the label.
  void UpdateValue(float value);
  // The text overlay's entries, then "Set locale" and, with a resolved node, "Set property".
  OptionDataList EditorOptions() override;

  // "Property Overlay Element": adds a new empty value overlay under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);
};

// Shows the dial overlay's needle (the solid icon font's U+F30C, pivot at its bottom centre).
class PropertyDialOverlayElementView : public IconOverlayElementView {
 public:
  static constexpr const char* kIconFont = "Fonts & Materials/FontAwesomeSolid SDF";
  static constexpr const char* kNeedle = "\xEF\x8C\x8C";  // U+F30C
  static constexpr float kSlideSeconds = 0.5f;

  PropertyDialOverlayElementView() = default;
  PropertyDialOverlayElementView(const PropertyDialOverlayElementView& other)
      : IconOverlayElementView(other) {}
  QV_CLONEABLE(PropertyDialOverlayElementView)

  PropertyBinding binding;

  void Draw(std::shared_ptr<UIData> record) override;
  void SetColor(const engine::Color& color) override;
  void UpdateProperty();
  // Circular: turns the needle; linear: slides it over 0.5 s; other types: nothing.
  void UpdateValue(float value);
  // The needle's layout for the record's dial type.
  void LayOutNeedle();
  // The needle's present angle in degrees (circular dials).
  float needleAngle() const;
  // Editor input: the text read as a number (invariant form) and stored clamped to 0..0.5,
  // or refused with a toast.
  void SetMargin(const std::string& text);
  // Editor input: both texts read as numbers and stored as the scale, or refused with a
  // toast naming the first that does not read.
  void SetMinMax(const std::string& minText, const std::string& maxText);
  // "Set dial type": a radio list "Circular", "Linear" whose choice goes to the record's
  // dial type.
  std::shared_ptr<OptionData> SetDialTypeEditorOptionData();
  // The icon overlay's entries, then "Set locale", "Set property" (with a resolved node),
  // "Set dial type", "Set margin", "Set property range" and "Set color".
  OptionDataList EditorOptions() override;

  // "Property Dial Overlay Element": adds a new empty dial under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

 private:
  PropertyDialOverlayElementData* dial() const;
  int32_t slideMin_ = 0;
  int32_t slideMax_ = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
