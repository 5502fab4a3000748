#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

// One entry of a menu, list, dropdown or notification: a text, an optional icon and the
// action run when it is picked.
class OptionData {
 public:
  OptionData() = default;
  // The text is translated once, now; a later change of language leaves it.
  OptionData(const std::string& text, std::shared_ptr<ImageData> imageData,
             engine::Delegate<> onOptionSelected);

  // Stored as written (not translated).
  std::string text;
  std::shared_ptr<ImageData> imageData;
  engine::Delegate<> onOptionSelected;
};

// The option list of the UI kit: the kind of icon its entries show and the entries.
class OptionDataList {
 public:
  ImageDataType imageType = ImageDataType::VectorImage;
  std::vector<std::shared_ptr<OptionData>> options;
};

}  // namespace Quorvanta::UI
