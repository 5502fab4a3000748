#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace Quorvanta::UI {
class FontIconImageData;
class ImageData;
}  // namespace Quorvanta::UI

namespace Quorvanta::InteractionSystem {

// The catalogue of state types: the names and icons that the options of a state dialog
// show. Read once per process from the text resource "InteractionStateTypes".
class InteractionStateTypeList {
 public:
  static constexpr const char* kResource = "InteractionStateTypes";

  struct InteractionStateType {
    // Matched against state names; may hold "*" as a wildcard marker.
    std::string name;
    std::vector<std::string> altNames;
    std::string fontName;
    std::string glyphName;
    // Hexadecimal code point.
    std::string glyphUnicode;

    InteractionStateType() = default;
    InteractionStateType(std::string typeName, std::string font, std::string glyph,
                         std::string unicode)
        : name(std::move(typeName)),
          fontName(std::move(font)),
          glyphName(std::move(glyph)),
          glyphUnicode(std::move(unicode)) {}
    InteractionStateType(std::string typeName, const UI::FontIconImageData& iconValue);

    // The icon: the glyph in the font of fontName (no "\u" added).
    std::shared_ptr<UI::FontIconImageData> icon() const;
    void icon(const UI::FontIconImageData& value);
  };

  // One option of a state dialog.
  struct Option {
    std::string text;
    std::shared_ptr<UI::ImageData> image;
    engine::Delegate<> onSelect;
  };

  // The catalogue, loaded on first use: a resource that is missing or does not read
  // leaves it empty (a bad one is logged once).
  static const std::vector<InteractionStateType>& interactionStateTypes();
  // Replaces the catalogue (tests; authoring).
  static void SetInteractionStateTypes(std::vector<InteractionStateType> types);
  // Reads a catalogue text: a JSON array of types. None when it does not read.
  static std::optional<std::vector<InteractionStateType>> Parse(const std::string& text,
                                                                std::string* error = nullptr);

  // Exact name, then an alternative name (the asked name kept), then wildcards.
  static std::optional<InteractionStateType> GetInteractionStateTypeForName(
      const std::string& name);
  // The option of the type that matches the name; none matching: the name with the
  // exclamation-triangle icon.
  static Option GetOptionDataForInteractionState(const std::string& name,
                                                 engine::Delegate<> onOptionSelected);
  static Option GetOptionDataForInteractionState(const InteractionStateType& type,
                                                 engine::Delegate<> onOptionSelected);
};

}  // namespace Quorvanta::InteractionSystem
