#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::Tools {

// Converts a web-font icon list into three icon sets (solid, regular, brands) written as
// "Solid.json", "Regular.json" and "Brands.json" in the application's data folder.
class ConvertFAList : public engine::Behaviour {
 public:
  QV_CLONEABLE(ConvertFAList)

  // One icon of the list.
  struct FAGlyph {
    std::string name;
    // The code point in hexadecimal, padded on the left with "0" to 8 characters.
    std::string unicode;
    bool brands = false;
    bool regular = false;
    bool solid = false;
  };

  // The text of the icon list resource.
  std::string textAsset;
  std::vector<FAGlyph> fAGlyphs;
  std::shared_ptr<UI::VectorImageSet> solid;
  std::shared_ptr<UI::VectorImageSet> regular;
  std::shared_ptr<UI::VectorImageSet> brands;

  // Authoring command: fills the sets from `textAsset` and writes them; false, with the
  // reason, when a file cannot be written.
  bool GenerateJson(std::string* error = nullptr);
  // Reads the icons of `json` into fAGlyphs and the three sets (which must exist).
  void FindStrings(std::string_view json);
};

}  // namespace Quorvanta::Tools
