/*
 * Builds a menu entry, translating its text when a globalization controller exists.
 */
#include "ui/style/OptionData.h"

#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI {

OptionData::OptionData(const std::string& textValue, std::shared_ptr<ImageData> imageDataValue,
                       engine::Delegate<> onOptionSelectedValue)
    : text(textValue),
      imageData(std::move(imageDataValue)),
      onOptionSelected(std::move(onOptionSelectedValue)) {
  // Without a controller the text stays as passed in.
  if (auto* globalization = Globalization::GlobalizationController::Instance())
    text = globalization->GetTranslation(textValue);
}

}  // namespace Quorvanta::UI
